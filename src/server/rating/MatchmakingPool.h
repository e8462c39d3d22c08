#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

/// A request that waits for an opponent.
struct MatchmakingPlayerEntryBase {
    /// The entry's slot, written by the pool.
    int idx = 0;

    virtual ~MatchmakingPlayerEntryBase() = default;

    virtual std::string player_id() const = 0;
};

template <class T>
struct MatchmakingPair {
    T* entry0;
    T* entry1;
    float score;

    std::string ToString() const {
        return fmt::format("[{} vs {} score {}]", entry0->ToString(), entry1->ToString(), score);
    }
};

/// Pairs waiting requests in one sweep: greedily, best score first, without a search for the best total.
/// The entries stay their owner's, and must stay where they are while the pool or a pair is in use.
template <std::derived_from<MatchmakingPlayerEntryBase> T>
class MatchmakingPool {
public:
    using Pair = MatchmakingPair<T>;
    /// Higher is better.
    using CalculateMatchScore = std::function<float(const T& a, const T& b, int timestampNow)>;

    void AddEntry(T& entry) {
        entry.idx = static_cast<int>(waitingPlayerEntries.size());
        waitingPlayerEntries.push_back(&entry);
    }

    void AddEntries(std::ranges::range auto& entries) {
        for (T& entry : entries) {
            AddEntry(entry);
        }
    }

    void RemoveEntry(const T& entry) {
        if (IsEntryStillAvailable(entry)) {
            waitingPlayerEntries[entry.idx] = nullptr;
        }
    }

    bool IsEntryStillAvailable(const T& entry) const {
        const auto slot = static_cast<std::size_t>(entry.idx);
        return slot < waitingPlayerEntries.size() && waitingPlayerEntries[slot] == &entry;
    }

    void ClearEntries() { waitingPlayerEntries.clear(); }

    /// Takes the accepted pairs out of the pool and returns them, best first; equal scores keep the order of the slots.
    /// A player never meets itself, and no pair scores below the threshold.
    std::vector<Pair> Match(const CalculateMatchScore& scoreFun, int timestampNow, float ignoreLowScoreThreshold) {
        std::vector<Pair> candidates = Candidates(scoreFun, timestampNow, ignoreLowScoreThreshold);
        std::ranges::stable_sort(candidates, std::greater{}, &Pair::score);

        std::vector<Pair> accepted;
        for (const Pair& pair : candidates) {
            if (IsEntryStillAvailable(*pair.entry0) && IsEntryStillAvailable(*pair.entry1)) {
                RemoveEntry(*pair.entry0);
                RemoveEntry(*pair.entry1);
                accepted.push_back(pair);
            }
        }
        return accepted;
    }

private:
    std::vector<Pair> Candidates(const CalculateMatchScore& scoreFun, int timestampNow, float threshold) const {
        std::vector<Pair> candidates;
        for (std::size_t i = 0; i < waitingPlayerEntries.size(); ++i) {
            for (std::size_t j = i + 1; j < waitingPlayerEntries.size(); ++j) {
                T* a = waitingPlayerEntries[i];
                T* b = waitingPlayerEntries[j];
                if (!a || !b || a->player_id() == b->player_id()) {
                    continue;
                }
                if (const float score = scoreFun(*a, *b, timestampNow); score >= threshold) {
                    candidates.push_back({a, b, score});
                }
            }
        }
        return candidates;
    }

    /// A slot is emptied, not erased, so that the other entries keep their numbers.
    std::vector<T*> waitingPlayerEntries;
};
