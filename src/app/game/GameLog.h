#pragma once

#include "engine/core/Connection.h"

#include <filesystem>

/// Where the windowed game's log goes: every line to the file "vorn.log" of its data folder, which several programs
/// on that folder may share, and to the terminal all but the information of the work behind the game (the backend
/// inside it and its rules, the connections), which would bury the rest once a second. A file grown large is kept
/// once as "vorn.log.1" when the game starts. Until the connection ends.
Engine::Connection ListenToGameLog(const std::filesystem::path& dataFolder);
