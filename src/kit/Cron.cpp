#include "kit/Cron.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

Engine::Routine Cron::CoCall(float seconds, Engine::Ref<Engine::SceneObject> scope, std::function<bool()> callback) {
    const bool isScoped = bool(scope);
    bool goesOn = bool(callback);
    // On the beats, so that a window at rest wakes for the calls together with what else is due.
    Engine::Time::BeatSchedule schedule(seconds);
    while (goesOn && (!isScoped || scope)) {
        const float wait = schedule.Wait();
        co_yield Engine::WaitSeconds{wait};
        Engine::Log::Guard([&] { goesOn = callback(); });
    }
}
