/*
 * Polls a condition every frame and asks the main loop to quit once; an empty condition counts as
 * met.
 */
#include "devtools/EndWhenDone.h"

#include "engine/core/MainLoop.h"

void EndWhenDone::Update() {
    if (!HasEnded && (!IsDone || IsDone())) {
        HasEnded = true;
        Engine::MainLoop::Quit();
    }
}
