#pragma once

#include <functional>
#include <unordered_map>
#include <utility>

/// Computes the value of a key once and keeps it, without any limit.
template <class TKey, class TValue>
class QxCache {
public:
    explicit QxCache(std::function<TValue(const TKey&)> funGetEntry) : funGetEntry(std::move(funGetEntry)) {}

    /// The reference lasts until `Clear`. The factory may ask for other keys; if it raises, nothing is stored.
    const TValue& Get(const TKey& k) {
        if (const auto found = cache.find(k); found != cache.end()) {
            return found->second;
        }
        return cache.emplace(k, funGetEntry(k)).first->second;
    }

    void Clear() { cache.clear(); }

private:
    std::function<TValue(const TKey&)> funGetEntry;
    std::unordered_map<TKey, TValue> cache;
};
