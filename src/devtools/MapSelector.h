#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

/// Chooses the next board at random, favouring those played less often, never one that is vetoed and never the one
/// chosen last. With `IsTestActive` it prints a self-test of 2001 choices among six boards when it starts.
class MapSelector : public Engine::Component {
public:
    struct MapEntry {
        MapEntry(std::string id, int timesPlayed, bool vetoed, bool startedLast)
            : id(std::move(id)), timesPlayed(timesPlayed), vetoed(vetoed), startedLast(startedLast) {}

        std::string id;
        int timesPlayed;
        bool vetoed;
        bool startedLast;

        /// "Map: {id} played: {timesPlayed} vetoed: True startedLast: False".
        void Print() const;
    };

    bool IsTestActive = false;
    std::vector<MapEntry> maps;

    /// 0 for a vetoed board or the one started last, 99 for one never played, else 1 / timesPlayed.
    static float Rate(const MapEntry& entry);

    /// Chooses by the rates, counts the choice as played and marks it as started last. Raises when no board may be
    /// chosen.
    MapEntry& PickMapRandomWeighted();

private:
    void Start() override;
};
