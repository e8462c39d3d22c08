#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "rules/Gameplay.h"

/// Sends the usage event "ev" every five seconds, for as long as it lives, and logs "track" before each. It keeps
/// its pace while the window is in the background.
class Test : public Engine::Component {
public:
    /// A driver over a 5 x 5 board set by hand: a finish square at each end of a short strip, two pieces a side, and
    /// "p0" the one player on this device.
    static VornCore::Gameplay TestStart();

private:
    void Start() override;
    Engine::Routine Run();
};
