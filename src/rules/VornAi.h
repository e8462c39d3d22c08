#pragma once

#include "backend/Player.h"
#include "engine/core/Sequence.h"
#include "kit/QxObjectPool.h"
#include "rules/Gameplay.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VornCore {

enum class AIType {
    /// Plays one of the moves with the best score.
    Sprinter,
    /// Shoves a piece out when it can.
    AgressiveSprinter,
    /// Rescues a threatened piece when it can.
    DefensiveSprinter,
    /// Attacks before it defends.
    AgDefSprinter,
};
BOOST_DESCRIBE_ENUM(AIType, Sprinter, AgressiveSprinter, DefensiveSprinter, AgDefSprinter)

/// The bots. They look one move ahead, at the score of the side to move less that of the other, where a piece is worth
///
///     (7 - steps to its nearest finish square)^2 + friends in unbroken lines from it + 1
///
/// or nothing on the rim of a 7 by 7 board, unless it stands on its own finish square. They never list extra moves.
namespace VornAi {

/// Scratch states, so that trying a move allocates nothing.
extern thread_local QxObjectPool<GameState> GameStatePool;

/// A turn of the active player, or none when there is no legal one.
std::optional<Turn> PickBestTurn(const Gameplay& gameplay, AIType type);

struct Evaluation {
    std::int64_t score = 0;
    /// The label for the debug overlay.
    std::string debug;
};

/// For the side to move.
Evaluation EvaluateState(const GameState& state);
/// For the same side, after the turn.
Evaluation EvaluateState(const GameState& state, const Turn& turn);

/// Whether the side to move has gained on the other in pieces.
bool EvaluateStateForVornOut(const GameState& before, const GameState& after);
bool EvaluateStateForVornOut(const GameState& state, const Turn& turn);
/// Whether `inactivePlayer`, who must be the active one in `state`, could shove a piece out after the turn.
bool EvaluateStateForVornOutLater(const GameState& state, const Turn& turn,
                                  const std::shared_ptr<Tovaro::Player>& inactivePlayer);

int CalcNumberOfFriendlyConnectingPieces(const GameState& state, const Piece& piece);
/// Steps to the nearest finish square of the side to move.
int CalcDistToClosestGoalField(const GameState& state, Vector2i pos);
int CalcDistToClosestGoalFieldOpponent(const GameState& state, Vector2i pos);

/// The player's normal turns, as the state allows them at the time of reading. The state and the list of local players
/// must outlive the sequence. `Gameplay::ListMoves` is the fast way to the same moves.
Engine::Sequence<Turn> EnumPossibleTurns(const GameState& state, LocalPlayersView localPlayers,
                                         const std::shared_ptr<Tovaro::Player>& player);
Engine::Sequence<Turn> EnumPossibleTurns(const GameState& state, LocalPlayersView localPlayers, const Piece& piece,
                                         const std::shared_ptr<Tovaro::Player>& player);

GameState _CopyGameState(const GameState& state);

} // namespace VornAi
} // namespace VornCore
