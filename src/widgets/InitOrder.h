#pragma once

#include "engine/core/Routine.h"
#include "kit/QxSingleton.h"

/// Puts components that start in the same frame in a fixed order without their knowing each other: each waits for a
/// numbered step, and the counter goes up one step a frame, from the first request to the highest step asked for.
/// The screen manager waits for step 1 before it shows a screen, the tutorial for step 2.
class InitOrder : public QxSingleton<InitOrder> {
public:
    /// Ends once the counter has got to `step`: in the same frame when it is there already.
    static Engine::Routine CoroWaitForStep(int step);

    int Step() const { return step; }

private:
    void Start() override;
    Engine::Routine Count();

    int step = 0;
    int maxStep = 0;
};
