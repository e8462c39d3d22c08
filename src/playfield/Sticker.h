#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// A sticker shown over the board. Removes itself after `Duration` seconds.
class Sticker : public Engine::Component {
public:
    float Duration = 3.0f;

private:
    void Start() override;
    void Update() override;
    Engine::Routine Expire();

    double timeStampSpawned = 0;
};
