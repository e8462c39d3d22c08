#pragma once

#include "backend/Game.h"
#include "backend/Player.h"

#include <optional>
#include <string>

namespace Tovaro {

/// One match as the lobby lists it, seen by the signed-in player.
struct RunningGame {
    std::string Id;
    Tovaro::Game Game;
    std::string Name;
    /// Unset or nameless until someone has joined.
    std::optional<Player> Opponent;
    bool IsMyTurn = false;
    /// Unix seconds; 0 or less when unknown.
    int TimestampLastChange = 0;
    /// Unix seconds by which the side to move must act.
    int TimestampActionRequired = 0;
    bool IsFinished = false;
    bool IsWinner = false;
    bool IsLooser = false;
    bool IsNudgeAllowed = false;
    int RatingOld = 0;
    int RatingNew = 0;
    int RankOld = 0;
    int RankNew = 0;
    /// The row stands for a request that the server has not matched yet; there is no match behind it.
    bool IsWaitingMatchmakingRequest = false;

    std::string VisibleName() const;
    std::string ToString() const;
};

/// The answer to a request for a new match.
struct RunningGameRequest {
    std::string Id;
    /// Empty unless a match was created at once.
    std::string RunningGameId;
};

} // namespace Tovaro
