#pragma once

#include "backend/Game.h"
#include "backend/IBackendTracking.h"

#include <memory>
#include <string>

namespace Tovaro {

/// Where the factory's backends and sinks connect to. `app/` fills it from the settings.
struct FactoryConfig {
    /// The usage-tracking service, its path ending in "/v1". Empty switches tracking off.
    std::string TRACK_URL;
};

} // namespace Tovaro

/// Makes the backends and tracking sinks. The one inside the process is made in `server/local/`.
namespace Factory {

/// Sends to `TRACK_URL`, or, when that is empty, only logs.
std::unique_ptr<Tovaro::IBackendTracking> BootstrapTracking(const Tovaro::Game& game,
                                                            const Tovaro::FactoryConfig& config);

std::unique_ptr<Tovaro::IBackendTracking> BootstrapTrackingDisabled();

} // namespace Factory
