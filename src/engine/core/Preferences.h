#pragma once

#include <string>
#include <string_view>

/// Small values that outlast the process, in "preferences.json" of the persistent data folder. They are written by
/// `Save` and when the `Runtime` ends. A key holds a text or an integer; asking for the other kind gives the fallback.
namespace Engine::Preferences {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string value);
void DeleteKey(std::string_view key);

/// Raises when the file cannot be written; the values stay, for the next try.
void Save();

} // namespace Engine::Preferences
