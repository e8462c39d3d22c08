#pragma once

#include "engine/core/Component.h"

#include <functional>

/// Ends the program, as `MainLoop::Quit` does, in the first frame in which `IsDone` holds: what a scene that only
/// logs has once it has nothing more to say.
class EndWhenDone : public Engine::Component {
public:
    std::function<bool()> IsDone;
    /// Once it has asked the loop to end.
    bool HasEnded = false;

private:
    void Update() override;
};
