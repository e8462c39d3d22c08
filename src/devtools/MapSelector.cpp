/*
 * Picks boards by a weighted random choice in which the weight falls as the play count grows.
 * `Rate` scores one entry, and `PickMapRandomWeighted` turns the scores into weights, draws, and
 * updates the entry's count and flag, so each choice shifts the odds of the next. That state lives
 * in `maps`, which the caller fills beforehand.
 */
#include "devtools/MapSelector.h"

#include "engine/core/Log.h"
#include "kit/QxRandomHelper.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Log = Engine::Log;

namespace {

std::string_view Flag(bool value) {
    return value ? "True" : "False";
}

void PrintAll(const std::vector<MapSelector::MapEntry>& maps) {
    for (const MapSelector::MapEntry& entry : maps) {
        entry.Print();
    }
}

} // namespace

void MapSelector::MapEntry::Print() const {
    Log::Info("Map: {} played: {} vetoed: {} startedLast: {}", id, timesPlayed, Flag(vetoed), Flag(startedLast));
}

float MapSelector::Rate(const MapEntry& entry) {
    if (entry.vetoed || entry.startedLast) {
        return 0;
    }
    return entry.timesPlayed == 0 ? 99.0f : 1.0f / static_cast<float>(entry.timesPlayed);
}

MapSelector::MapEntry& MapSelector::PickMapRandomWeighted() {
    std::vector<std::pair<std::size_t, int>> weights;
    bool isAnyAllowed = false;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // The picker takes whole weights, so rates are scaled up: three plays give 3333, one play
        // 10000, and none 990000.
        const int weight = static_cast<int>(std::lround(Rate(maps[i]) * 10000));
        weights.emplace_back(i, weight);
        isAnyAllowed = isAnyAllowed || weight > 0;
    }
    // Also catches an empty list. Without a positive weight there is nothing to draw from.
    if (!isAnyAllowed) {
        throw std::runtime_error(
            fmt::format("there is no board to choose: each of the {} is vetoed or was started last", maps.size()));
    }
    MapEntry& chosen = maps[QxRandomHelper::PickWeightedRandom(weights)];
    ++chosen.timesPlayed;
    // All flags are cleared before the chosen one is set, so exactly one board is barred next
    // time. The reverse order would clear the new mark as well.
    for (MapEntry& entry : maps) {
        entry.startedLast = false;
    }
    chosen.startedLast = true;
    return chosen;
}

void MapSelector::Start() {
    if (!IsTestActive) {
        return;
    }
    maps.emplace_back("map1", 3, false, false);
    maps.emplace_back("map2", 3, true, false);
    maps.emplace_back("map3", 3, true, false);
    maps.emplace_back("map4", 1, false, false);
    // Marked as started last, so the first choice is between "map1", "map4" and "map6", with
    // weights 3333, 10000 and 3333: "map4" comes up about three times in five.
    maps.emplace_back("map5", 2, false, true);
    maps.emplace_back("map6", 3, false, false);
    const std::string_view line = "-------------------------------------";
    Log::Info("--------- Map Selector Test ---------");
    PrintAll(maps);
    Log::Info("{}", line);
    // Four boards are not vetoed and only one is barred at a time, so the choice never runs out of
    // candidates.
    for (int i = 0; i < 2001; ++i) {
        PickMapRandomWeighted().Print();
    }
    Log::Info("{}", line);
    PrintAll(maps);
    Log::Info("{}", line);
}
