#pragma once

#include "backend/Game.h"
#include "backend/IBackendTracking.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <boost/describe/class.hpp>

#include <deque>
#include <string>

namespace Tovaro {

/// Sends each usage event as one PUT of its JSON to `url`, one at a time and in the order queued, from a hidden object
/// that survives scene changes. Sending waits while the device is offline; an event that the network loses goes to the
/// back of the queue, and one that the service refuses is dropped. Unsent events are lost with the process.
class BackendTracking : public IBackendTracking {
public:
    /// One event, and the JSON record sent for it.
    struct TrackingData {
        std::string EventId;
        std::string GameId;
        /// A map's name, the platform's, "tutorial", "none" or "unknown": whatever the caller chose.
        std::string MapId;
        std::string PlayerId;
        /// Or "none" or "unknown".
        std::string RunningGameId;
        /// Unix seconds when it was queued.
        int Timestamp = 0;
        /// The client's build number.
        int VersionNr = 0;

        BOOST_DESCRIBE_CLASS(TrackingData, (), (EventId, GameId, MapId, PlayerId, RunningGameId, Timestamp, VersionNr),
                             (), ())
    };

    class BackendTrackingSender : public Engine::Component {
    public:
        std::string Url;
        /// Seconds to pause whenever the queue is found empty.
        float DelayBetweenSends = 0.5f;
        std::deque<TrackingData> sendQueue;

    private:
        void Start() override { StartRoutine(SendAll()); }

        Engine::Routine SendAll();
    };

    BackendTracking(Game game, std::string url);

    void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
               int versionNr) override;
    void Track(const std::string& userId, const std::string& mapId, const std::string& eventId,
               const std::string& runningGameId, int versionNr) override;

private:
    void SetUpSender();

    Game game;
    /// Made with the first event, and again after its object is gone.
    Engine::Ref<BackendTrackingSender> sender;
    std::string url;
};

} // namespace Tovaro
