/*
 * Owns the engine's services and drives them frame by frame. `Run` repeats `Frame` and paces it
 * against real time, while `SecondsUntilDue` works out from the last frame's game time how long
 * nothing would happen. `Frame` and the destructor end alike: objects are destroyed first, then
 * ended routines are freed, and the objects' memory goes last.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Screen.h"
#include "engine/core/detail/Environment.h"
#include "engine/core/detail/InputState.h"
#include "engine/core/detail/LoopControl.h"
#include "engine/core/detail/PreferenceStore.h"
#include "engine/core/detail/RoutineRunner.h"
#include "engine/core/detail/SceneCatalogue.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/core/detail/TimeKeeper.h"
#include "engine/core/detail/TweenRunner.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Engine {

using Detail::LoopControl;

struct Runtime::Services {
    Services(ApplicationFacts facts, std::shared_ptr<const Clock> clock)
        : Environment(std::move(facts)), Time(std::move(clock)), Preferences(Environment.Facts.PersistentDataPath) {}

    Detail::Environment Environment;
    Detail::TimeKeeper Time;
    // Takes its path from `Environment`, which must therefore be declared above it.
    Detail::PreferenceStore Preferences;
    Detail::InputState Input;
    Detail::SceneCatalogue Catalogue;
    Detail::SceneGraph Graph;
    Detail::TweenRunner Tweens;
    Detail::RoutineRunner Routines;
};

Runtime::Runtime(ApplicationFacts facts, std::shared_ptr<const Clock> clock)
    : services(std::make_unique<Services>(std::move(facts), std::move(clock))) {
    LoopControl::Get().MainThread = std::this_thread::get_id();
}

Runtime::~Runtime() {
    services->Graph.DestroyAll();
    services->Routines.FreeEnded();
    services->Graph.FreeDestroyed();
    LoopControl::Get().Reset();
}

void Runtime::Frame() {
    if (std::exchange(isInFrame, true)) {
        throw InvalidOperationError("a frame cannot run inside a frame");
    }
    services->Time.BeginFrame();
    services->Input.BeginFrame();
    // Before the hooks, so this frame's `Update` sees what the posted work changed.
    LoopControl::Get().RunPosted();
    services->Graph.Start();
    services->Graph.Update();
    services->Routines.ResumeDue();
    services->Tweens.Advance();
    services->Graph.LateUpdate();
    services->Graph.DestroyDoomed();
    services->Routines.FreeEnded();
    services->Graph.FreeDestroyed();
    isInFrame = false;
}

std::optional<double> Runtime::SecondsUntilDue() const {
    if (services->Tweens.IsAnyRunning()) {
        return 0.0;
    }
    const Detail::TimeKeeper& time = services->Time;
    const double moment = std::min(services->Routines.NextDue().value_or(time.WakeMoment), time.WakeMoment);
    if (moment <= time.Now) {
        return 0.0;
    }
    // Stopped game time never reaches the moment, and its scale of 0 cannot be divided by.
    // Otherwise, with `Now` 10, a moment of 12, a scale of 2 and 0.3 s gone since the frame, 2 / 2
    // - 0.3 leaves 0.7 s.
    if (time.Scale <= 0 || moment == std::numeric_limits<double>::infinity()) {
        return std::nullopt;
    }
    // Game time stands at the frame's beginning, real time has gone on since.
    return std::max(0.0, (moment - time.Now) / time.Scale - (time.Real() - time.RealAtFrame));
}

void Runtime::Run(const std::function<void()>& afterEachFrame) {
    using namespace std::chrono;

    bool isInBackground = false;
    const Connection focus = FocusChanged().Connect([&isInBackground](bool focused) { isInBackground = !focused; });
    std::optional<steady_clock::time_point> deadline;
    do {
        // Counts from the planned beat, not the actual wake-up, so small delays do not add up: at
        // 50 frames a second, a beat at 100 ms sets the next at 120 ms, even if this frame began
        // at 101.
        const auto began = deadline.value_or(steady_clock::now());
        Frame();
        if (afterEachFrame) {
            afterEachFrame();
        }
        deadline.reset();
        int rate = Application().TargetFrameRate;
        if (isInBackground && !Application().RunInBackground) {
            // The minimum keeps a foreground rate that is lower already, or one of 0, which sets
            // no deadline.
            rate = std::min(rate, BackgroundFrameRate);
        }
        if (rate > 0) {
            // After a slow frame the beat starts anew; lost frames are not made up for.
            deadline = std::max(began + nanoseconds(1s) / rate, steady_clock::now());
        }
    } while (LoopControl::Get().AwaitFrame(deadline));
}

} // namespace Engine
