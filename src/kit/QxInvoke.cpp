#include "kit/QxInvoke.h"

Engine::Routine QxInvoke::CoWaitAndCall(Engine::Ref<Engine::SceneObject> object, std::function<void()> action,
                                        float seconds) {
    co_yield Engine::WaitSeconds{seconds};
    if (object) {
        action();
    }
}
