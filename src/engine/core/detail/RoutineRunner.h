#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/detail/Service.h"

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

namespace Engine::Detail {

/// Resumes the components' routines in the order they were started.
class RoutineRunner : public Service<RoutineRunner> {
public:
    void Start(Component& owner, Routine routine);
    void ResumeDue();
    /// The game time at which the first routine that waits for a time is due, or that waits for a tween that has
    /// ended; none for none. Those that wait for a frame take whichever comes next.
    std::optional<double> NextDue() const;

    /// Frees routines that have ended or been stopped, before their components are freed. None may be running.
    void FreeEnded();

private:
    struct Run {
        Ref<Component> Owner;
        std::uint64_t Epoch;
        /// The started routine, then those that it waits for.
        std::vector<Routine> Stack;

        std::int64_t SuspendedInFrame = 0;
        double DueTime = 0;
        Tween AwaitedTween;
        bool WaitsForAFrame = false;
    };

    static bool IsAlive(const Run& run);
    static void Resume(Run& run);

    /// A list, since a running routine may start others.
    std::list<Run> runs;
};

} // namespace Engine::Detail
