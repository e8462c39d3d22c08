/*
 * Judges moves, lists the legal ones, decides when a match is over and plays turns on a held
 * state. The static functions read the state passed to them, while `ApplyTurn` and `Undo` change
 * the object's own state, its history and a snapshot from before the first turn. Listing and
 * outcome run on a `Bitboard` when `Bitboard::Of` yields one, and otherwise on a `Grid` or the
 * state itself, so a change of the rules has to reach both ways.
 */
#include "rules/Gameplay.h"

#include "backend/ObjectCopier.h"
#include "backend/TextForms.h"
#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "rules/detail/Bitboard.h"
#include "rules/detail/Grid.h"
#include "rules/detail/SameId.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>

namespace VornCore {
namespace {

using Tovaro::Player;

Engine::Walk<Piece> WalkLine(const GameState* state, Vector2i pos, Vector2i dir) {
    // A zero step would stay on the same square and never end, and a step such as (2, 0) would
    // jump over pieces.
    if (!IsDirection(dir)) {
        co_return;
    }
    for (; state->GetPieceAt(pos) != nullptr; pos = pos + dir) {
        co_yield *state->GetPieceAt(pos);
    }
}

bool CoversFinish(const GameState& state, Owner owner) {
    const auto isOn = [&](const Field& square) {
        // Whole pieces are compared, and the one built here is in the game, so a lost piece that
        // kept this position does not cover the square.
        return std::ranges::find(state.pieces, Piece{owner, square.pos}) != state.pieces.end();
    };
    return std::ranges::all_of(state.Squares(),
                               [&](const Field& square) { return square.type != FinishOf(owner) || isOn(square); });
}

Outcome Decide(const GameState& state, bool isBeaten0, bool isBeaten1, const auto& coversFinish) {
    const bool wins0 = isBeaten1 || coversFinish(Owner::Player0);
    const bool wins1 = isBeaten0 || coversFinish(Owner::Player1);
    if (!wins0 && !wins1) {
        return {};
    }
    // Seat 1 comes first when both win, and a beaten side outranks a covered goal as the reason.
    // If `Player0` covers its finish with its last piece, `wins0` and `wins1` are both true, and
    // the result is seat 1 by `One`.
    return {.isFinished = true,
            .winner = state.players[wins1 ? 1 : 0],
            .winReason = isBeaten0 || isBeaten1 ? WinReason::One : WinReason::Goal};
}

Outcome OutcomeOn(const GameState& state, const Bitboard& board) {
    return Decide(state, board.HasFewerThanTwo(Owner::Player0), board.HasFewerThanTwo(Owner::Player1),
                  [&](Owner owner) { return board.CoversFinish(owner); });
}

/// For each set of directions, as bits of their indexes in `allDirections`: how many there are, and which, in order.
struct DirectionSet {
    std::size_t count = 0;
    std::array<Vector2i, allDirections.size()> dirs{};
};

// Worked out at compile time, with one entry for each of the 256 subsets of the eight directions.
// For bits 5, indexes 0 and 2 are set, so `count` is 2 and `dirs` begins with (-1, -1) and (-1,
// 1).
constexpr auto DirectionSets = [] {
    std::array<DirectionSet, std::size_t{1} << allDirections.size()> sets{};
    for (std::size_t bits = 0; bits < sets.size(); ++bits) {
        for (std::size_t dir = 0; dir < allDirections.size(); ++dir) {
            if ((bits >> dir & 1) != 0) {
                sets[bits].dirs[sets[bits].count++] = allDirections[dir];
            }
        }
    }
    return sets;
}();

void ListMovesOn(const GameState& state, const Bitboard& board, Owner owner, MoveList& moves) {
    const Bitboard::Shoves shoves = board.ShovesOf(owner);
    // All eight places of a piece are written, and only as many as it has moves are kept: a branch for each direction
    // would be a guess. The room is left as it is, for only what is written is read.
    alignas(Move) std::byte room[sizeof(Move) * SquareMasks::MaxSquares * allDirections.size()];
    Move* const written = reinterpret_cast<Move*>(room);
    std::size_t kept = 0;
    for (const Piece& piece : state.pieces) {
        if (piece.owner != owner || piece.isOutOfGame) {
            continue;
        }
        const int index = board.IndexOf(piece.pos);
        // `shoves` has a mask of squares for each direction; the loop turns that round into a mask
        // of directions for this piece's square.
        std::size_t bits = 0;
        for (std::size_t dir = 0; dir < allDirections.size(); ++dir) {
            bits |= (shoves[dir] >> index & 1) << dir;
        }
        const DirectionSet& legal = DirectionSets[bits];
        for (std::size_t place = 0; place < allDirections.size(); ++place) {
            // Eight moves are written from `kept` on, whatever the number of legal ones. After a
            // first piece with 3 legal moves `kept` is 3, so the next piece overwrites places 3 to
            // 7. The room suffices while the side has no more than `MaxSquares` pieces in the
            // game.
            std::construct_at(written + kept + place, piece.pos, legal.dirs[place]);
        }
        kept += legal.count;
    }
    moves.assign(written, written + kept);
}

void ListMovesOn(const GameState& state, const Grid& grid, Owner owner, MoveList& moves) {
    for (const Piece& piece : state.pieces) {
        if (piece.owner != owner || piece.isOutOfGame || !state.IsOnBoard(piece.pos) ||
            !grid.HasPiece(piece.pos, owner)) {
            continue;
        }
        for (const Vector2i dir : allDirections) {
            if (grid.CanShove({piece.pos, dir})) {
                moves.emplace_back(piece.pos, dir);
            }
        }
    }
}

/// Why the player may not move now, whichever piece it is.
std::optional<std::string_view> ObjectionTo(const GameState& state, PlayerId playerId, bool isExtra,
                                            LocalPlayersView localPlayers) {
    const auto isThePlayer = [&](const std::shared_ptr<Player>& player) {
        return player && IsSameId(player->Id, playerId);
    };
    if (localPlayers && std::ranges::none_of(*localPlayers, isThePlayer)) {
        return "active player is not local";
    }
    // An extra move is bound by how many the player has left, not by whose turn it is, so the test
    // after this one passes it by.
    if (isExtra && state.GetExtraMoves(state.GetPlayerIdx(playerId)).a <= 0) {
        return "player has no extra moves";
    }
    // With no active player, or one without an id, this test holds nobody back.
    if (!isExtra && state.activePlayer && state.activePlayer->HasId() && !isThePlayer(state.activePlayer)) {
        return "player is not the active player";
    }
    return std::nullopt;
}

} // namespace

bool Gameplay::IsValidTurn(const Turn& turn, bool showLog) const {
    return IsValidTurn(State, turn, LocalPlayers, showLog);
}

void Gameplay::ApplyTurn(Turn turn, bool sendBroadcast) {
    // Only the first turn since the start or the last `Undo` takes the copy, and it has to do so
    // before the state changes.
    if (!beforeFirstTurn) {
        beforeFirstTurn = ObjectCopier::Clone(State);
    }
    State.ApplyTurn(turn);
    if (sendBroadcast) {
        // Listeners hear of the turn when the board has changed, but before the seat is switched
        // below and before the turn joins `History`.
        QxMessenger::Broadcast<const Turn&>("turn", turn);
        if (!beforeFirstTurn) {
            // A listener has undone the turn or started afresh, so there is nothing left to finish.
            return;
        }
    }
    State.activePlayer = State.players[State.GetPlayerIdx(turn.player) == 0 ? 1 : 0];
    History.push_back(std::move(turn));
    if (sendBroadcast) {
        QxMessenger::Broadcast<const Gameplay&>("state.update", *this);
    }
}

void Gameplay::Undo() {
    if (beforeFirstTurn) {
        // Emptying the snapshot tells an `ApplyTurn` that is still broadcasting to stop, and makes
        // the next one take a new copy.
        State = *std::exchange(beforeFirstTurn, std::nullopt);
        History.clear();
    }
    QxMessenger::Broadcast<const GameState&>("undo", State);
    QxMessenger::Broadcast<const GameState&>("undo.animation", State);
}

Engine::Sequence<Piece> Gameplay::PiecesInDir(const GameState& state, Vector2i pos, Vector2i dir) {
    return {WalkLine, &state, pos, dir};
}

bool Gameplay::CanMoveLine(std::span<const Piece> line) {
    // The largest value lets the first run pass whatever its length. A A B A has runs of 2, 1 and
    // 1: the second is shorter than the first, but the third is not shorter than the second, so
    // the line is refused.
    std::ptrdiff_t behind = std::numeric_limits<std::ptrdiff_t>::max();
    for (auto start = line.begin(); start != line.end();) {
        const auto end =
            std::find_if(start, line.end(), [&](const Piece& piece) { return piece.owner != start->owner; });
        if (end - start >= behind) {
            return false;
        }
        behind = end - start;
        start = end;
    }
    return !line.empty();
}

bool Gameplay::CanMovePieceAt(const GameState& state, PlayerId playerId, Vector2i pos, bool isExtra,
                              LocalPlayersView localPlayers, bool showLog) {
    const auto refuse = [&](std::string_view reason, std::string_view detail = "") {
        if (showLog) {
            Engine::Log::Info("{}{}", reason, detail);
        }
        return false;
    };

    // This comes before the owner lookup, so in a finished match even a stranger gets false and
    // not an error.
    if (CalculateOutcome(state).isFinished) {
        return refuse("game is already finished");
    }
    const Owner owner = state.FindOwnerOfPlayerId(playerId);
    if (showLog) {
        Engine::Log::Info("turnOwner={} playerId={} pos={} activePlayer={}", TextForms::Name(owner),
                          playerId.value_or(""), pos.ToString(), TextForms::OrNothing(state.activePlayer));
    }
    if (const auto objection = ObjectionTo(state, playerId, isExtra, localPlayers)) {
        return refuse(*objection);
    }
    const Piece* const piece = state.GetPieceAt(pos);
    if (piece == nullptr) {
        return refuse("invalid piece");
    }
    return piece->owner == owner || refuse("invalid piece owner -> ", TextForms::Name(piece->owner));
}

bool Gameplay::IsValidTurn(const GameState& state, const Turn& turn, LocalPlayersView localPlayers, bool showLog) {
    // The direction has to be tested before the loop below, which would never end on a zero step
    // from an occupied square.
    if (!turn.player || !CanMovePieceAt(state, turn.player->Id, turn.pos, turn.isExtra, localPlayers, showLog) ||
        !IsDirection(turn.dir)) {
        return false;
    }
    boost::container::small_vector<Piece, 16> line;
    Vector2i beyond = turn.pos;
    // Stops on the first square without a piece. For pieces on (2, 3) and (3, 3) shoved along (1,
    // 0), `beyond` ends as (4, 3), the square that the front piece would enter.
    for (; const Piece* piece = state.GetPieceAt(beyond); beyond = beyond + turn.dir) {
        line.push_back(*piece);
    }
    return CanMoveLine({line.data(), line.size()}) && state.GetField(beyond.x, beyond.y).type != FieldType::Blocker;
}

MoveList Gameplay::ListMoves(const GameState& state, LocalPlayersView localPlayers,
                             const std::shared_ptr<Player>& player) {
    MoveList moves;
    if (!player) {
        return moves;
    }
    const std::optional<Bitboard> board = Bitboard::Of(state);
    if ((board ? OutcomeOn(state, *board) : CalculateOutcome(state)).isFinished) {
        return moves;
    }
    const Owner owner = state.FindOwnerOfPlayerId(player->Id);
    // The side found by id and the one found by the player object have to agree, or no moves are
    // given.
    if (owner != state.GetPlayerOwner(player) || ObjectionTo(state, player->Id, false, localPlayers)) {
        return moves;
    }
    if (board) {
        ListMovesOn(state, *board, owner, moves);
    } else {
        ListMovesOn(state, Grid(state), owner, moves);
    }
    return moves;
}

Outcome Gameplay::CalculateOutcome(const GameState& state) {
    if (const std::optional<Bitboard> board = Bitboard::Of(state)) {
        return OutcomeOn(state, *board);
    }
    return Decide(state, state.CountPieces(Owner::Player0, false) < 2, state.CountPieces(Owner::Player1, false) < 2,
                  [&](Owner owner) { return CoversFinish(state, owner); });
}

} // namespace VornCore
