/*
 * Loads a flat JSON object of integers and texts at construction and writes it back on `Save` and
 * at destruction. `Values` is what callers change, and `saved` is the same map as of the last load
 * or save; comparing the two yields the changes, which are then laid over whatever the file holds
 * by then.
 */
#include "engine/core/detail/PreferenceStore.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>

#include <utility>

namespace Engine::Detail {
namespace {

std::string TextOf(const rapidjson::Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

PreferenceStore::Entries Parse(const std::string& text) {
    rapidjson::Document document;
    // The iterative parser does not recurse, so deeply nested text cannot exhaust the stack.
    if (document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size()).HasParseError() ||
        !document.IsObject()) {
        throw std::runtime_error("not a JSON object");
    }
    PreferenceStore::Entries entries;
    for (const auto& [key, value] : document.GetObject()) {
        // A number such as 1.5 or 3000000000 is no int and fails the whole file.
        if (value.IsInt()) {
            entries[TextOf(key)] = value.GetInt();
        } else if (value.IsString()) {
            entries[TextOf(key)] = TextOf(value);
        } else {
            throw std::runtime_error("a value is neither a text nor an integer");
        }
    }
    return entries;
}

std::string Print(const PreferenceStore::Entries& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter writer(buffer);
    const auto writeText = [&](const std::string& text) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    };
    writer.StartObject();
    for (const auto& [key, value] : entries) {
        writeText(key);
        if (const int* number = std::get_if<int>(&value)) {
            writer.Int(*number);
        } else {
            writeText(std::get<std::string>(value));
        }
    }
    writer.EndObject();
    return buffer.GetString();
}

} // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return;
    }
    const std::filesystem::path path = folder / "preferences.json";
    try {
        if (std::filesystem::exists(path)) {
            Values = saved = Parse(Files::Read(path));
        }
        // Set only after a good read, or when there is no file yet. Until it is set, `Save` does
        // nothing, so a file that failed to parse is not overwritten.
        file = path;
    } catch (const std::exception& problem) {
        Log::Error("cannot read the preferences in {}: {}", path.string(), problem.what());
        // If it cannot even be moved, it is left alone for good.
        Log::Guard([&] {
            Log::Warning("the unreadable preferences are kept as {}", Files::KeepAside(path).string());
            file = path;
        });
    }
}

PreferenceStore::~PreferenceStore() {
    Log::Guard([this] { Save(); });
}

void PreferenceStore::Save() {
    if (file.empty() || Values == saved) {
        return;
    }
    // Another program on the same folder may have saved its own changes since; they stay.
    const Files::Lock lock(file);
    Files::RemoveLeftovers(file);
    Entries merged;
    try {
        merged = Parse(Files::Read(file));
    } catch (const std::exception&) {
        // With the file missing or unreadable, the last known state is the base for the changes.
        merged = saved;
    }
    // With `saved` {a:1, b:2}, `Values` {a:5, b:2} and a file {a:1, b:7, c:3}, only a counts as
    // changed, and the result is {a:5, b:7, c:3}.
    for (const auto& [key, value] : Values) {
        if (const auto before = saved.find(key); before == saved.end() || before->second != value) {
            merged.insert_or_assign(key, value);
        }
    }
    for (const auto& [key, value] : saved) {
        if (!Values.contains(key)) {
            merged.erase(key);
        }
    }
    Files::Replace(file, Print(merged));
    // Not `merged`: a key that only the other program wrote would then be missing from `Values`
    // and be erased as a deletion by the next save.
    saved = Values;
}

} // namespace Engine::Detail
