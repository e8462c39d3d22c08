#pragma once

#include "backend/TApi.h"
#include "backend/nakama/NakamaClient.h"

#include <string>

/// Puts the facade on the backend that the game was started with, with the settings in force.
namespace Backends {

/// The backend inside the process, refereed by the validation service's own code; its data lies in the
/// application's persistent data folder. Tracking goes to the settings' `TrackUrl`, or nowhere. The tutorial's
/// wrapper goes around it.
TApi::Backends MakeLocal(const Tovaro::Game& game);

/// Also puts the desktop's messaging in use without a game server: no remote notifications.
void StartLocal();

/// Where a game server's address points, such as "https://play.example.org" or "http://127.0.0.1:7350": the port is
/// 7350 unless given. An `ArgumentError` for anything but an "http" or "https" address of a host.
Nakama::ClientConfig ServerConfig(const std::string& url, const std::string& key);

/// The backend of the game server at `url`, with the settings' `GameServer.Key`; tracking and the tutorial's wrapper
/// as for the local one.
TApi::Backends MakeServer(const Tovaro::Game& game, const std::string& url);

/// Also puts the desktop's messaging in use, which hears the server's notifications for the signed-in user.
void StartServer(const std::string& url);

} // namespace Backends
