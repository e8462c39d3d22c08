/*
 * Drives each started routine as a stack of nested routines. `Resume` advances the innermost until
 * it has to wait, and notes the wait in the run; `ResumeDue` compares that note with the time, the
 * frame and the tween. Dead runs stay listed until `FreeEnded`, so nothing is erased while a
 * routine is on the call stack.
 */
#include "engine/core/detail/RoutineRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine::Detail {

void RoutineRunner::Start(Component& owner, Routine routine) {
    Run& run = runs.emplace_back(Run{.Owner = owner, .Epoch = owner.routineEpoch});
    run.Stack.push_back(std::move(routine));
    Resume(run);
}

void RoutineRunner::ResumeDue() {
    // Runs started inside this loop are appended and visited too, but having been suspended in
    // this frame they are not resumed twice.
    for (Run& run : runs) {
        if (run.SuspendedInFrame < Time::Frame() && Time::HasReached(run.DueTime) && !run.AwaitedTween.IsRunning()) {
            Resume(run);
        }
    }
}

std::optional<double> RoutineRunner::NextDue() const {
    std::optional<double> due;
    for (const Run& run : runs) {
        // A running tween is due at every frame by itself.
        if (IsAlive(run) && !run.WaitsForAFrame && !run.AwaitedTween.IsRunning()) {
            due = std::min(due.value_or(run.DueTime), run.DueTime);
        }
    }
    return due;
}

void RoutineRunner::FreeEnded() {
    runs.remove_if([](Run& run) {
        if (IsAlive(run)) {
            return false;
        }
        // Innermost first, as calls unwind.
        while (!run.Stack.empty()) {
            run.Stack.pop_back();
        }
        return true;
    });
}

bool RoutineRunner::IsAlive(const Run& run) {
    // The epoch was copied at the start, so changing the component's own ends all its earlier runs
    // at once.
    return !run.Stack.empty() && run.Owner && run.Owner->routineEpoch == run.Epoch;
}

void RoutineRunner::Resume(Run& run) {
    // Fetched early, because the handler below empties the reference before it logs.
    const Component* owner = run.Owner.Get();
    try {
        while (IsAlive(run)) {
            std::optional<Routine::Wait> wait = run.Stack.back().Advance();
            if (!wait) {
                run.Stack.pop_back();
            } else if (auto* nested = std::get_if<Routine>(&*wait)) {
                // The loop goes on, so a nested routine starts in the same frame, and its caller
                // continues in the frame it ends.
                run.Stack.push_back(std::move(*nested));
            } else {
                const auto* delay = std::get_if<WaitSeconds>(&*wait);
                const auto* tween = std::get_if<Tween>(&*wait);
                run.SuspendedInFrame = Time::Frame();
                // At time 10, a delay of 2 is due at 12; other waits get 0, which has long been
                // reached.
                run.DueTime = delay ? Time::Now() + delay->Seconds : 0;
                run.AwaitedTween = tween ? *tween : Tween();
                run.WaitsForAFrame = std::holds_alternative<NextFrame>(*wait);
                return;
            }
        }
    } catch (...) {
        run.Owner = nullptr;
        Log::Exception(Failure::Current(), owner->ToString());
    }
}

} // namespace Engine::Detail
