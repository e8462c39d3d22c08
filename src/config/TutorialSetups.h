#pragma once

#include "config/TutorialPositions.h"

#include <boost/describe/class.hpp>

#include <string>
#include <vector>

/// The scripted matches and lobbies of the tutorial. Times are in seconds from now.
namespace Tutorial {

/// An extra move, played in the same turn as a `Move`.
struct AdditionalMove {
    Pos from;
    Pos to;
};
BOOST_DESCRIBE_STRUCT(AdditionalMove, (), (from, to))

/// One turn: the piece on `from` moves to the neighbouring square `to`.
struct Move {
    Pos from;
    Pos to;
    bool isMyTurn = false;
    std::vector<AdditionalMove> additionalMoves;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Move, (), (from, to, isMyTurn, additionalMoves))

/// A match between the user ("self") and a scripted opponent. A lost piece is "used" once the extra move that it gave
/// has been played.
struct PlayscreenSetup {
    /// The opponent's display name.
    std::string opponent;
    /// The map text of the position shown.
    std::string field;
    /// The map text of the position that `moves` start from; may be empty.
    std::string initialField;

    int initialOpponentLostUsed = 0;
    int initialOpponentLostUnused = 0;
    int initialSelfLostUnused = 0;
    int initialSelfLostUsed = 0;
    int opponentLostUsed = 0;
    int opponentLostUnused = 0;
    int selfLostUnused = 0;
    int selfLostUsed = 0;

    /// Oldest first.
    std::vector<Move> moves;
    std::string gameName;
    bool isMyTurn = true;
    bool initialIsMyTurn = true;
    bool isFinished = false;
    bool isLooser = false;
    bool isNudgeAllowed = true;
    bool isWinner = false;
    int timestamptLastChangeDelta = 0;
    int timestamptActionRequired = 24 * 60 * 60;
    /// Play `moves` on `initialField` instead of reading `field`.
    bool calculateEndStateFromInitialAndMoves = false;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(PlayscreenSetup, (),
                      (opponent, field, initialField, initialOpponentLostUsed, initialOpponentLostUnused,
                       initialSelfLostUnused, initialSelfLostUsed, opponentLostUsed, opponentLostUnused, selfLostUnused,
                       selfLostUsed, moves, gameName, isMyTurn, initialIsMyTurn, isFinished, isLooser, isNudgeAllowed,
                       isWinner, timestamptLastChangeDelta, timestamptActionRequired,
                       calculateEndStateFromInitialAndMoves))

/// One row of a scripted lobby.
struct Game {
    std::string name;
    bool isFinished = false;
    bool isLooser = false;
    bool isNudgeAllowed = false;
    bool isMyTurn = false;
    bool isWinner = false;
    std::string nameOpponent;
    int timestamptLastChangeDelta = 0;
    int timestamptActionRequired = 0;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Game, (),
                      (name, isFinished, isLooser, isNudgeAllowed, isMyTurn, isWinner, nameOpponent,
                       timestamptLastChangeDelta, timestamptActionRequired))

struct MainSetup {
    std::vector<Game> games;
};
BOOST_DESCRIBE_STRUCT(MainSetup, (), (games))

} // namespace Tutorial
