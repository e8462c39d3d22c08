#pragma once

#include <string>

namespace Tovaro {

/// Where usage events go. Tracking never blocks, fails or throws for its caller.
class IBackendTracking {
public:
    virtual ~IBackendTracking() = default;

    /// For the signed-in player, or "unknown" when nobody is.
    virtual void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
                       int versionNr) = 0;
    virtual void Track(const std::string& playerId, const std::string& mapId, const std::string& eventId,
                       const std::string& runningGameId, int versionNr) = 0;
};

} // namespace Tovaro
