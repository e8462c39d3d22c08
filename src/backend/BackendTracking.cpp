/*
 * Turns usage events into PUT requests without making the caller wait. `Track` only appends to the
 * queue of a component in the scene, and that component's routine empties the queue one request at
 * a time, yielding to the engine between steps. The queue is the state both sides share; it
 * belongs to the component, so a new sender starts with an empty one.
 */
#include "backend/BackendTracking.h"

#include "backend/StringSerializationAPI.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"

#include <memory>
#include <optional>
#include <utility>

namespace Tovaro {
namespace {

/// Set once the exchange has ended. Shared, since the request may outlive the routine that waits for it.
std::shared_ptr<std::optional<Engine::WebResponse>> Put(const std::string& url, std::string body) {
    auto answer = std::make_shared<std::optional<Engine::WebResponse>>();
    const Engine::WebRequest request{
        .Method = "PUT", .Url = url, .Headers = {{"Content-Type", "application/json"}}, .Body = std::move(body)};
    Engine::Web::Send(request).Done([answer](const Engine::WebResponse& response) { *answer = response; });
    return answer;
}

} // namespace

BackendTracking::BackendTracking(Game game, std::string url) : game(std::move(game)), url(std::move(url)) {}

void BackendTracking::Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
                            int versionNr) {
    Track(TApi::Session ? TApi::Session->Me.Id : "unknown", mapId, eventId, runningGameId, versionNr);
}

void BackendTracking::Track(const std::string& userId, const std::string& mapId, const std::string& eventId,
                            const std::string& runningGameId, int versionNr) {
    // The interface promises that tracking never throws, so creating the sender runs inside the
    // guard too.
    Engine::Log::Guard([&] {
        if (!sender) {
            SetUpSender();
        }
        sender->sendQueue.push_back({.EventId = eventId,
                                     .GameId = game.Id,
                                     .MapId = mapId,
                                     .PlayerId = userId,
                                     .RunningGameId = runningGameId,
                                     .Timestamp = TimeUtils::UnixTimeNow(),
                                     .VersionNr = versionNr});
    });
}

void BackendTracking::SetUpSender() {
    Engine::SceneObject& object = Engine::Scene::Create("BackendTrackingSender");
    object.SurvivesSceneChanges = true;
    object.Flags = Engine::HideFlags::DontSave;
    sender = object.AddComponent<BackendTrackingSender>();
    // The routine reads `Url` anew for each request, and the queue is still empty here, so setting
    // it after the component is added is early enough.
    sender->Url = url;
}

Engine::Routine BackendTracking::BackendTrackingSender::SendAll() {
    for (;;) {
        if (!Engine::Application().IsInternetReachable) {
            co_yield Engine::NextFrame{};
            continue;
        }
        while (!sendQueue.empty()) {
            // Taken off the queue before the wait, since `Track` may append meanwhile; the local
            // copy is what a network error puts back.
            TrackingData event = std::move(sendQueue.front());
            sendQueue.pop_front();
            const auto answer = Put(Url, StringSerializationAPI::Serialize(event));
            while (!*answer) {
                co_yield Engine::NextFrame{};
            }
            if ((*answer)->IsNetworkError()) {
                // With A and B queued, a lost A leaves B, A. It keeps its first timestamp.
                sendQueue.push_back(std::move(event));
            }
            // Even a lone event that keeps failing gives up the frame before its next attempt.
            co_yield Engine::NextFrame{};
        }
        co_yield Engine::WaitSeconds{DelayBetweenSends};
        co_yield Engine::NextFrame{};
    }
}

} // namespace Tovaro
