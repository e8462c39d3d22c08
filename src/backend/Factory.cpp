/*
 * Chooses the sink for usage events from the configuration, so callers hold the same interface
 * whether events are sent or only logged.
 */
#include "backend/Factory.h"

#include "backend/BackendTracking.h"
#include "backend/BackendTrackingDisabled.h"

namespace Factory {

std::unique_ptr<Tovaro::IBackendTracking> BootstrapTracking(const Tovaro::Game& game,
                                                            const Tovaro::FactoryConfig& config) {
    if (config.TRACK_URL.empty()) {
        return BootstrapTrackingDisabled();
    }
    // The sink keeps its own copies of both values.
    return std::make_unique<Tovaro::BackendTracking>(game, config.TRACK_URL);
}

std::unique_ptr<Tovaro::IBackendTracking> BootstrapTrackingDisabled() {
    return std::make_unique<Tovaro::BackendTrackingDisabled>();
}

} // namespace Factory
