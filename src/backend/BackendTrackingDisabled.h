#pragma once

#include "backend/IBackendTracking.h"
#include "engine/core/Log.h"

namespace Tovaro {

/// Tracking that only says so in the log, once per event.
class BackendTrackingDisabled : public IBackendTracking {
public:
    void Track(const std::string&, const std::string&, const std::string&, int) override { Disabled(); }
    void Track(const std::string&, const std::string&, const std::string&, const std::string&, int) override {
        Disabled();
    }

private:
    static void Disabled() { Engine::Log::Info("tracking disabled in DEVLOCAL"); }
};

} // namespace Tovaro
