/*
 * Reads the catalogue of maps and the text of each map from the resources, and picks out the
 * active ones on request. Inactive maps are loaded as well.
 */
#include "rules/SOFields.h"

#include "backend/StringSerializationAPI.h"
#include "engine/core/Resources.h"

#include <boost/describe/class.hpp>

namespace {

struct CatalogueEntry {
    std::string Name;
    bool IsActive = false;
};
BOOST_DESCRIBE_STRUCT(CatalogueEntry, (), (Name, IsActive))

struct Catalogue {
    std::string Default;
    std::vector<CatalogueEntry> Fields;
};
BOOST_DESCRIBE_STRUCT(Catalogue, (), (Default, Fields))

MapText LoadMap(const std::string& name) {
    return {name, Engine::Resources::ReadText("Maps/" + name + ".txt")};
}

} // namespace

SOFields SOFields::Load() {
    const auto catalogue =
        StringSerializationAPI::Deserialize<Catalogue>(Engine::Resources::ReadText("Maps/catalogue.json"));
    SOFields maps{.Default = LoadMap(catalogue.Default)};
    for (const CatalogueEntry& entry : catalogue.Fields) {
        // Both lists grow in the same step, so that one index fits both.
        maps.Fields.push_back(LoadMap(entry.Name));
        maps.IsActive.push_back(entry.IsActive);
    }
    return maps;
}

std::vector<MapText> SOFields::ActiveFields() const {
    std::vector<MapText> active;
    // The lists are public and may differ in length, so both bound the index; a map without a flag
    // is left out.
    for (std::size_t i = 0; i < Fields.size() && i < IsActive.size(); ++i) {
        if (IsActive[i]) {
            active.push_back(Fields[i]);
        }
    }
    return active;
}
