#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// Sends the usage event "ev" every five seconds, for as long as it lives, and logs "track" before each.
class Test : public Engine::Component {
private:
    void Start() override;
    Engine::Routine Run();
};
