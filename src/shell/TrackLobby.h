#pragma once

#include <string>

/// The lobby's usage tracking: the signed-in player's user id, the map id "unknown", the event, the match open on
/// the play screen (or `runningGameId` when given) and the build number.
namespace TrackLobby {

void Event(const std::string& eventId);
void Event(const std::string& eventId, const std::string& runningGameId);

} // namespace TrackLobby
