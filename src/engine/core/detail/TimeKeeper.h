#pragma once

#include "engine/core/Clock.h"
#include "engine/core/detail/Service.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace Engine::Detail {

/// The state behind `Time`.
struct TimeKeeper : Service<TimeKeeper> {
    explicit TimeKeeper(std::shared_ptr<const Clock> source) : Source(std::move(source)), Origin(Source->Elapsed()) {}

    void BeginFrame();
    double Real() const { return std::chrono::duration<double>(Source->Elapsed() - Origin).count(); }

    const std::shared_ptr<const Clock> Source;
    const std::chrono::nanoseconds Origin;
    double RealAtFrame = 0;
    double Now = 0;
    double Delta = 0;
    double Scale = 1;
    std::int64_t Frame = 0;
    /// The earliest moment that the frame asked to be woken at, by `MainLoop::WakeAt`.
    double WakeMoment = std::numeric_limits<double>::infinity();
};

} // namespace Engine::Detail
