#pragma once

#include "backend/Player.h"
#include "engine/core/Sequence.h"
#include "rules/GameState.h"
#include "rules/MoveList.h"
#include "rules/Outcome.h"
#include "rules/Turn.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace VornCore {

/// The players who may move on this device. Unset lets anyone move; an empty list, nobody.
using LocalPlayersView = std::optional<std::span<const std::shared_ptr<Tovaro::Player>>>;

/// The rules of a move, and a driver that plays by them.
///
/// A move shoves a piece, and the unbroken line of pieces ahead of it, by one square. Split the line into runs of one
/// owner: the move is legal when each run is longer than the next and no blocker stands beyond the last.
///
///     A A B -> legal     A A A B B A -> legal     A B -> not     A A B A -> not
class Gameplay {
public:
    GameState State;
    /// The turns that `Undo` would take back, oldest first.
    std::vector<Turn> History;
    std::optional<std::vector<std::shared_ptr<Tovaro::Player>>> LocalPlayers;

    bool IsValidTurn(const Turn& turn, bool showLog = false) const;
    Outcome CalculateOutcome() const { return CalculateOutcome(State); }

    /// Plays a valid turn and makes the other seat active, after an extra move too.
    /// If asked to, broadcasts "turn" (`const Turn&`) and then "state.update" (`const Gameplay&`).
    /// A listener may undo, replace the state or assign a new driver to this one.
    void ApplyTurn(Turn turn, bool sendBroadcast);

    /// Takes back every turn applied so far. Broadcasts "undo" and "undo.animation" (`const GameState&`).
    void Undo();

    /// The line that starts at `pos`; empty for anything but the eight directions. The state must outlive it.
    static Engine::Sequence<Piece> PiecesInDir(const GameState& state, Vector2i pos, Vector2i dir);
    static bool CanMoveLine(std::span<const Piece> line);

    /// Whether the player may pick that piece up now. Raises for a stranger to a match whose seats are both taken.
    static bool CanMovePieceAt(const GameState& state, PlayerId playerId, Vector2i pos, bool isExtra,
                               LocalPlayersView localPlayers, bool showLog = false);
    static bool IsValidTurn(const GameState& state, const Turn& turn, LocalPlayersView localPlayers,
                            bool showLog = false);

    /// Every normal move that `IsValidTurn` allows the player, by piece and then by direction, without allocating.
    static MoveList ListMoves(const GameState& state, LocalPlayersView localPlayers,
                              const std::shared_ptr<Tovaro::Player>& player);

    /// A side wins by covering all of its finish squares, even if there are none, or when the other has fewer than two
    /// pieces left. When both win at once, seat 1 does.
    static Outcome CalculateOutcome(const GameState& state);

private:
    /// `Undo` goes all the way back, so the states in between are not kept.
    std::optional<GameState> beforeFirstTurn;
};

} // namespace VornCore
