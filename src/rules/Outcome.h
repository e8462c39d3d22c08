#pragma once

#include "backend/Player.h"

#include <boost/describe/enum.hpp>

#include <memory>

namespace VornCore {

enum class WinReason {
    /// Also the reason given while the match goes on.
    Timeout,
    /// A side covers all of its finish squares.
    Goal,
    /// A side is down to one piece.
    One,
};
BOOST_DESCRIBE_ENUM(WinReason, Timeout, Goal, One)

struct Outcome {
    bool isFinished = false;
    /// Null while the match goes on, and when the winning seat is empty.
    std::shared_ptr<Tovaro::Player> winner;
    WinReason winReason = WinReason::Timeout;
};

} // namespace VornCore
