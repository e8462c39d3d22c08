#pragma once

#include "engine/core/Application.h"
#include "engine/core/Clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {

/// The engine, from start to end: scene, time, input and preferences exist while it does. There is one at a time,
/// and the thread that makes it is the main thread. It needs no display.
class Runtime {
public:
    explicit Runtime(ApplicationFacts facts = {}, std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    /// Destroys every scene object, then saves the preferences.
    ~Runtime();

    /// One frame: time, input, posted work, `Start`, `Update`, routines, tweens, `LateUpdate`, destruction.
    void Frame();

    /// Seconds of real time from now until what the last frame left waiting is due: a routine's wait, a running tween,
    /// a moment asked for with `MainLoop::WakeAt`. 0 when the next frame is due at once; none when nothing is but
    /// input and posted work. A routine that waits for the next frame is not counted: it takes whichever comes.
    std::optional<double> SecondsUntilDue() const;

    /// Frames at `ApplicationFacts::TargetFrameRate`, one at least, until `MainLoop::Quit`. `afterEachFrame` is where
    /// a window draws the frame and takes in new input.
    void Run(const std::function<void()>& afterEachFrame = {});

private:
    struct Services;

    std::unique_ptr<Services> services;
    bool isInFrame = false;
};

} // namespace Engine
