#pragma once

#include <string>
#include <vector>

/// A map as it lies in `Assets/Maps/<name>.txt`.
struct MapText {
    std::string name;
    std::string text;
};

/// The catalogue of maps.
struct SOFields {
    /// For a match that has no stored state.
    MapText Default;
    std::vector<MapText> Fields;
    /// Parallel to `Fields`: whether new matches are played on the map.
    std::vector<bool> IsActive;

    /// Reads `Assets/Maps/catalogue.json` and the maps that it names.
    static SOFields Load();

    std::vector<MapText> ActiveFields() const;
};
