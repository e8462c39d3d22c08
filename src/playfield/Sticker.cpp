/*
 * Runs two timers of the same `Duration`, a routine and a clock check in `Update`; either one
 * destroys the object.
 */
#include "playfield/Sticker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void Sticker::Start() {
    timeStampSpawned = Engine::Time::Now();
    StartRoutine(Expire());
}

void Sticker::Update() {
    if (Engine::Time::HasReached(timeStampSpawned + Duration)) {
        Destroy(Object());
    }
}

Engine::Routine Sticker::Expire() {
    co_yield Engine::WaitSeconds{Duration};
    Destroy(Object());
}
