#include "devtools/TrackingTest.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Log.h"

void Test::Start() {
    StartRoutine(Run());
}

Engine::Routine Test::Run() {
    while (true) {
        Engine::Log::Info("track");
        TApi::Track("map", "ev", "match", Version::Nr);
        co_yield Engine::WaitSeconds{5};
    }
}
