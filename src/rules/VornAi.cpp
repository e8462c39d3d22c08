/*
 * Chooses a move for the active player and rates positions. `PickBestTurn` lists the legal moves,
 * `Choose` narrows them to attacks or rescues if the type asks for it, and `BestOf` scores what
 * remains by playing each move on a scratch copy. Scores and gains are measured for the active
 * player, so whoever is active in a state decides their sign. The scratch copies come from a pool
 * that each thread has to itself.
 */
#include "rules/VornAi.h"

#include "kit/QxDebug.h"
#include "kit/QxRandomHelper.h"
#include "rules/detail/Grid.h"

#include <algorithm>
#include <limits>

namespace VornCore::VornAi {

// Uses may be nested: `Rescues` holds one state while `Try` borrows another for each move.
thread_local QxObjectPool<GameState> GameStatePool([] { return GameState(); });

namespace {

using Tovaro::Player;

constexpr int BoardSide = 7;

/// What `inspect` makes of the position after the move, in which the same player is still active.
auto Try(const GameState& state, Move move, const auto& inspect) {
    auto scratch = GameStatePool.ScopedObj();
    scratch.Obj().SetFrom(state);
    scratch.Obj().ApplyMove(move);
    // The result must not point into the scratch state, which is given back when this function
    // returns.
    return inspect(scratch.Obj());
}

int GoalDistance(const Field& square, Owner owner) {
    return owner == Owner::Player0 ? square.goalDistPlayer0 : square.goalDistPlayer1;
}

int CountFriends(const Grid& grid, const Piece& piece) {
    int friends = 0;
    for (const Vector2i dir : allDirections) {
        friends += grid.CountRunAfter(piece.pos, dir, piece.owner);
    }
    return friends;
}

std::int64_t WorthOf(const Piece& piece, const Field& square, const Grid& grid) {
    const auto isRim = [](int coordinate) { return coordinate == 0 || coordinate == BoardSide - 1; };
    // A piece on coordinate 0 or 6 is worth nothing, unless it stands on a finish square of its
    // own side.
    if ((isRim(piece.pos.x) || isRim(piece.pos.y)) && square.type != FinishOf(piece.owner)) {
        return 0;
    }
    // With a distance of 2 and 3 friends the worth is 5 * 5 + 3 + 1 = 29. The last 1 keeps a piece
    // without progress or friends above one on the rim. 64 bits are needed because the square of a
    // large distance would not fit an int.
    const std::int64_t progress = BoardSide - GoalDistance(square, piece.owner);
    return progress * progress + CountFriends(grid, piece) + 1;
}

std::int64_t Score(const GameState& state) {
    // `WorthOf` takes the goal distances from the squares, so they have to be ready before the
    // loop.
    state.PrepareGoalDistances();
    const Grid grid(state);
    const Owner active = state.GetActivePlayerOwner();
    std::int64_t score = 0;
    for (const Piece& piece : state.pieces) {
        if (!piece.isOutOfGame && state.IsOnBoard(piece.pos)) {
            const std::int64_t worth = WorthOf(piece, state.GetField(piece.pos.x, piece.pos.y), grid);
            // Own pieces worth 29 and 10 against one worth 17 give a score of 22.
            score += piece.owner == active ? worth : -worth;
        }
    }
    return score;
}

std::int64_t ScoreAfter(const GameState& state, Move move) {
    // Here, or each scratch copy would measure the distances again.
    state.PrepareGoalDistances();
    return Try(state, move, Score);
}

Evaluation Labelled(std::int64_t score) {
    return {score, std::to_string(score)};
}

/// The lead in pieces of the side to move.
int CalculateDelta(const GameState& state) {
    const QxDebug::ProfileSample sample("CalculateDelta");
    const Owner active = state.GetActivePlayerOwner();
    return state.CountPieces(active, false) - state.CountPieces(OpponentOf(active), false);
}

/// The last piece of the move's line, or null when there is no line.
const Piece* FrontOf(const GameState& state, Move move) {
    if (!IsDirection(move.dir)) {
        return nullptr;
    }
    const Piece* front = nullptr;
    // When the move starts on a square without a piece, the loop does not run and `front` stays
    // null.
    for (Vector2i pos = move.pos; const Piece* piece = state.GetPieceAt(pos); pos = pos + move.dir) {
        front = piece;
    }
    return front;
}

/// Only the front piece of a line can fall, so this needs no trial on a copy.
bool GainsPiece(const GameState& state, Move move) {
    const QxDebug::ProfileSample sample("EvaluateStateForVornOut");
    const Piece* const front = FrontOf(state, move);
    if (front == nullptr) {
        return false;
    }
    // A front piece on (5, 3) shoved along (1, 0) lands on (6, 3). A hole there is a gain only if
    // that piece is the other side's. The strength of the line is not tested, so the move has to
    // be legal already.
    const Vector2i landing = front->pos + move.dir;
    return state.GetField(landing.x, landing.y).type == FieldType::Empty &&
           front->owner != state.GetActivePlayerOwner();
}

MoveList Where(const MoveList& moves, const auto& predicate) {
    MoveList chosen;
    std::ranges::copy_if(moves, std::back_inserter(chosen), predicate);
    return chosen;
}

MoveList ShoveOuts(const GameState& state, const MoveList& moves) {
    return Where(moves, [&](Move move) { return GainsPiece(state, move); });
}

bool AllowsShoveOut(const GameState& state, Move move, const std::shared_ptr<Player>& replier) {
    return Try(state, move, [&](const GameState& after) {
        // Both seats count as local here, so that a player on another device can reply as well.
        return std::ranges::any_of(Gameplay::ListMoves(after, after.players, replier),
                                   [&](Move reply) { return GainsPiece(after, reply); });
    });
}

/// The moves with the highest score, in the order given.
MoveList BestOf(const GameState& state, const MoveList& moves) {
    MoveList best;
    // A higher score throws out what was kept and an equal one joins it: scores 4, 9, 9 and 2
    // leave the second and third moves. Any move in gives at least one out, which `Choose` relies
    // on.
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::min();
    for (const Move move : moves) {
        const std::int64_t score = ScoreAfter(state, move);
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) {
            best.push_back(move);
        }
    }
    return best;
}

std::shared_ptr<Player> FindOpponent(const GameState& state) {
    // Needs an active player. `PickBestTurn` sees to that, for without one there are no moves and
    // it returns early.
    const auto found = std::ranges::find_if(
        state.players, [&](const auto& seat) { return seat && seat->Id != state.activePlayer->Id; });
    return found == state.players.end() ? nullptr : *found;
}

/// Picks one of the opponent's threats, and gives those moves of the threatened piece that lose no piece, at once or
/// to the reply.
MoveList Rescues(const GameState& state, const MoveList& moves, const std::shared_ptr<Player>& opponent) {
    auto scratch = GameStatePool.ScopedObj();
    GameState& passed = scratch.Obj();
    passed.SetFrom(state);
    // `ListMoves` gives nothing to a player whose turn it is not, and `GainsPiece` measures for
    // the active side, so the opponent has to be active on the copy.
    passed.activePlayer = opponent;

    const MoveList threats = ShoveOuts(passed, Gameplay::ListMoves(passed, passed.players, opponent));
    if (threats.empty()) {
        return {};
    }
    // Each threat has passed `GainsPiece`, so its line has a front piece and the pointer is not
    // null. Using `state` is fine because `passed` differs from it only in the active player.
    const Vector2i target = FrontOf(state, QxRandomHelper::PickRandom(threats))->pos;
    return Where(moves, [&](Move move) {
        // The opponent is active in `passed`, so a gain there means that the move drops a piece of
        // the mover's own side.
        return move.pos == target && !AllowsShoveOut(passed, move, opponent) && !GainsPiece(passed, move);
    });
}

Move Choose(const GameState& state, const MoveList& moves, AIType type) {
    const std::shared_ptr<Player> opponent = FindOpponent(state);
    // Attacks go before rescues, and `AgDefSprinter` tries both. When a list is empty, the choice
    // falls through to the next step and at last to all moves.
    if (opponent && (type == AIType::AgressiveSprinter || type == AIType::AgDefSprinter)) {
        if (const MoveList attacks = ShoveOuts(state, moves); !attacks.empty()) {
            // Takes the first of equally good attacks in list order, where the other branches draw
            // one at random.
            return BestOf(state, attacks).front();
        }
    }
    if (opponent && (type == AIType::DefensiveSprinter || type == AIType::AgDefSprinter)) {
        if (const MoveList rescues = Rescues(state, moves, opponent); !rescues.empty()) {
            return QxRandomHelper::PickRandom(BestOf(state, rescues));
        }
    }
    return QxRandomHelper::PickRandom(BestOf(state, moves));
}

// The position and the player are kept in the coroutine, but the state and the list behind
// `localPlayers` are only referred to and must outlive the walk.
Engine::Walk<Turn> WalkTurnsFrom(const GameState* state, LocalPlayersView localPlayers, Vector2i pos,
                                 std::shared_ptr<Player> player) {
    for (const Vector2i dir : allDirections) {
        const Turn turn = Turn::Create(player, pos, dir, false);
        if (Gameplay::IsValidTurn(*state, turn, localPlayers)) {
            co_yield turn;
        }
    }
}

Engine::Walk<Turn> WalkTurns(const GameState* state, LocalPlayersView localPlayers, std::shared_ptr<Player> player) {
    const Owner owner = state->GetPlayerOwner(player);
    // NOLINTNEXTLINE(modernize-loop-convert): the reader may replace the pieces between two turns.
    for (std::size_t i = 0; i < state->pieces.size(); ++i) {
        if (const Piece piece = state->pieces[i]; piece.owner == owner && !piece.isOutOfGame) {
            for (const Turn& turn : EnumPossibleTurns(*state, localPlayers, piece, player)) {
                co_yield turn;
            }
        }
    }
}

} // namespace

std::optional<Turn> PickBestTurn(const Gameplay& gameplay, AIType type) {
    const GameState& state = gameplay.State;
    const MoveList moves = Gameplay::ListMoves(state, gameplay.LocalPlayers, state.activePlayer);
    // This is also the case when nobody is active, the match is finished or the active player is
    // not local.
    if (moves.empty()) {
        return std::nullopt;
    }
    const Move move = Choose(state, moves, type);
    return Turn::Create(state.activePlayer, move.pos, move.dir, false);
}

Evaluation EvaluateState(const GameState& state) {
    return Labelled(Score(state));
}

Evaluation EvaluateState(const GameState& state, const Turn& turn) {
    return Labelled(ScoreAfter(state, turn.AsMove()));
}

bool EvaluateStateForVornOut(const GameState& before, const GameState& after) {
    // Both states need the same active player, or the two leads would belong to different sides.
    return CalculateDelta(after) > CalculateDelta(before);
}

bool EvaluateStateForVornOut(const GameState& state, const Turn& turn) {
    return GainsPiece(state, turn.AsMove());
}

bool EvaluateStateForVornOutLater(const GameState& state, const Turn& turn,
                                  const std::shared_ptr<Player>& inactivePlayer) {
    return AllowsShoveOut(state, turn.AsMove(), inactivePlayer);
}

int CalcNumberOfFriendlyConnectingPieces(const GameState& state, const Piece& piece) {
    return state.IsOnBoard(piece.pos) ? CountFriends(Grid(state), piece) : 0;
}

int CalcDistToClosestGoalField(const GameState& state, Vector2i pos) {
    // The distance is read straight from the square, so it has to be prepared first.
    state.PrepareGoalDistances();
    return GoalDistance(state.GetField(pos.x, pos.y), state.GetActivePlayerOwner());
}

int CalcDistToClosestGoalFieldOpponent(const GameState& state, Vector2i pos) {
    state.PrepareGoalDistances();
    return GoalDistance(state.GetField(pos.x, pos.y), state.GetInActivePlayerOwner());
}

Engine::Sequence<Turn> EnumPossibleTurns(const GameState& state, LocalPlayersView localPlayers,
                                         const std::shared_ptr<Player>& player) {
    return {WalkTurns, &state, localPlayers, player};
}

Engine::Sequence<Turn> EnumPossibleTurns(const GameState& state, LocalPlayersView localPlayers, const Piece& piece,
                                         const std::shared_ptr<Player>& player) {
    // Only the position of the piece is used; its owner and the legality of each turn are judged
    // from the state as the walk goes on.
    return {WalkTurnsFrom, &state, localPlayers, piece.pos, player};
}

GameState _CopyGameState(const GameState& state) {
    const QxDebug::ProfileSample sample("CopyGameState");
    return state.ShallowCopy();
}

} // namespace VornCore::VornAi
