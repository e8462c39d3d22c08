#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// Draws for game code, from the engine's one generator: safe from any thread, different in every run until seeded.
namespace QxRandomHelper {

void Seed(std::uint32_t seed);

/// From `min` to `max`, both included; `min` when `max` lies below it. At most 2^31 - 1 values.
int Next(int min, int max);

float Next(float min, float max);

/// From 0 to 1, both included.
float Next();

/// A text of `len` decimal digits.
std::string String(int len);

template <std::ranges::random_access_range Items>
void Shuffle(Items&& items) {
    const auto first = std::ranges::begin(items);
    const int last = static_cast<int>(std::ranges::distance(items)) - 1;
    for (int i = 0; i <= last; ++i) {
        std::ranges::iter_swap(first + i, first + Next(i, last));
    }
}

/// A copy of one of the items. A lazy sequence is walked twice: to count, then to pick.
template <std::ranges::input_range Items>
std::ranges::range_value_t<Items> PickRandom(Items&& items) {
    const int count = static_cast<int>(std::ranges::distance(items));
    if (count == 0) {
        throw std::runtime_error("you cant pick from an empty list");
    }
    auto picked = std::ranges::begin(items);
    std::ranges::advance(picked, Next(0, count - 1), std::ranges::end(items));
    if (picked == std::ranges::end(items)) {
        throw std::runtime_error("pick random is broken");
    }
    return *picked;
}

/// Pairs of an item and its integer weight, 0 or more: a map, or a vector of pairs where the order matters.
template <class Weights>
concept WeightMap = std::ranges::forward_range<const Weights> && requires(std::ranges::range_value_t<Weights> entry) {
    entry.first;
    int{entry.second};
};

namespace Detail {

/// A draw from 0 to `sum - 1`.
int NextBelowWeightSum(std::int64_t sum);

/// The end of `weights` when no weight is positive.
auto DrawEntry(const WeightMap auto& weights) {
    std::int64_t sum = 0;
    for (const auto& entry : weights) {
        sum += entry.second;
    }
    std::int64_t rest = NextBelowWeightSum(sum);
    auto entry = std::ranges::begin(weights);
    for (; entry != std::ranges::end(weights) && rest >= entry->second; ++entry) {
        rest -= entry->second;
    }
    return entry;
}

} // namespace Detail

/// An item, with a chance in proportion to its weight. Raises when no weight is positive.
auto PickWeightedRandom(const WeightMap auto& weights) {
    const auto entry = Detail::DrawEntry(weights);
    if (entry == std::ranges::end(weights)) {
        throw std::runtime_error("this will not happen");
    }
    return entry->first;
}

/// An item that occurs more than once counts once, with the last weight given for it.
template <std::ranges::input_range Items, class WeightOf>
std::ranges::range_value_t<Items> PickWeightedRandom(Items&& items, WeightOf weightOf) {
    using Entry = std::pair<std::ranges::range_value_t<Items>, int>;
    std::vector<Entry> weights;
    for (const auto& item : items) {
        const int weight = std::invoke(weightOf, item);
        if (const auto known = std::ranges::find(weights, item, &Entry::first); known != weights.end()) {
            known->second = weight;
        } else {
            weights.emplace_back(item, weight);
        }
    }
    return PickWeightedRandom(weights);
}

/// Picks uniformly when no weight is positive.
auto PickWeightedRandomWithFallback(const WeightMap auto& weights) {
    if (const auto entry = Detail::DrawEntry(weights); entry != std::ranges::end(weights)) {
        return entry->first;
    }
    return PickRandom(weights).first;
}

} // namespace QxRandomHelper
