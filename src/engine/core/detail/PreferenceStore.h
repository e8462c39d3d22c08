#pragma once

#include "engine/core/detail/Service.h"

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Engine::Detail {

/// The state behind `Preferences`, and its file.
class PreferenceStore : public Service<PreferenceStore> {
public:
    using Entries = std::map<std::string, std::variant<int, std::string>, std::less<>>;

    /// A file that cannot be read is kept aside and reported, and the store starts empty.
    explicit PreferenceStore(const std::filesystem::path& folder);
    ~PreferenceStore();

    /// Writes the changes made since the last save into the file as it now lies, so that those of another program
    /// on the same folder stay.
    void Save();

    Entries Values;

private:
    /// Empty when nothing is to be written.
    std::filesystem::path file;
    Entries saved;
};

} // namespace Engine::Detail
