#include "shell/services/TrackOnActivate.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Log.h"

void TrackOnActivate::OnEnable() {
    // The first enabling is the scene's start, which is not a showing.
    if (counter > 0) {
        TApi::Track("none", eventName, "none", Version::Nr);
        Engine::Log::Info("{}", eventName);
    }
    ++counter;
}
