#include "kit/Cron.h"

#include "engine/core/Log.h"

Engine::Routine Cron::CoCall(float seconds, Engine::Ref<Engine::SceneObject> scope, std::function<bool()> callback) {
    const bool isScoped = bool(scope);
    bool goesOn = bool(callback);
    while (goesOn && (!isScoped || scope)) {
        co_yield Engine::WaitSeconds{seconds};
        Engine::Log::Guard([&] { goesOn = callback(); });
    }
}
