/*
 * Reads and changes the current PreferenceStore's values in memory, and leaves writing them out to
 * its Save.
 */
#include "engine/core/Preferences.h"

#include "engine/core/detail/PreferenceStore.h"

namespace Engine::Preferences {
namespace {

Detail::PreferenceStore::Entries& Values() {
    return Detail::PreferenceStore::Current().Values;
}

template <class T>
const T* Find(std::string_view key) {
    const auto entry = Values().find(key);
    // Null both for a missing key and for a value of the other kind, so the getters need one check
    // for either.
    return entry == Values().end() ? nullptr : std::get_if<T>(&entry->second);
}

} // namespace

bool HasKey(std::string_view key) {
    return Values().contains(key);
}

int GetInt(std::string_view key, int fallback) {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void SetInt(std::string_view key, int value) {
    // Replaces a value of either kind: after SetString("volume", "7"), GetInt("volume", 5) gives
    // 5, and SetInt makes it an integer again.
    Values()[std::string(key)] = value;
}

void SetString(std::string_view key, std::string value) {
    Values()[std::string(key)] = std::move(value);
}

void DeleteKey(std::string_view key) {
    Values().erase(std::string(key));
}

void Save() {
    Detail::PreferenceStore::Current().Save();
}

} // namespace Engine::Preferences
