/*
 * Sends lobby usage events to the backend, filling in the open match and the signed-in user.
 */
#include "shell/TrackLobby.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "playfield/Data.h"

namespace {

std::string OpenMatchId() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->TovaroRunningGame ? data->TovaroRunningGame->Id : "";
}

} // namespace

void TrackLobby::Event(const std::string& eventId) {
    Event(eventId, OpenMatchId());
}

void TrackLobby::Event(const std::string& eventId, const std::string& runningGameId) {
    // Without a session the event is still sent, with an empty user id.
    const std::string userId = TApi::Session ? TApi::Session->Me.Id : "";
    TApi::Track(userId, "unknown", eventId, runningGameId, Version::Nr);
}
