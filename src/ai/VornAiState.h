#pragma once

#include "ai/tarrow/AIState.h"
#include "rules/GameState.h"
#include "rules/Turn.h"

#include <array>
#include <atomic>
#include <deque>
#include <optional>
#include <vector>

/// The game as the tree search sees it, on a fixed 7 by 7 board whose corners are the finish squares, with ten
/// pieces a side. A position is 51 codes:
///
///     [0], [1]        the extra moves of seats 0 and 1
///     [2 + x + 7 y]   0 for no piece, 1 for a piece of seat 0, 2 for one of seat 1
///
/// A node's `playerIndex` is the seat whose move led to it; the other seat is to move. Extra moves are never
/// listed, so the sides alternate. Decoded states are kept per thread for reuse, which makes a search allocate
/// nothing but its nodes.
namespace VornAiCodes {

inline constexpr int Width = 7;
inline constexpr int Height = 7;
inline constexpr int PiecesPerSide = 10;

/// The order in which a piece's moves become children.
inline constexpr std::array<Vector2i, 8> dirs{{{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, -1}, {0, -1}, {1, -1}}};

/// Winner evaluations that found seat 0 the winner, seat 1 the winner, and no winner, since the process began.
inline std::atomic<int> _wins = 0;
inline std::atomic<int> _loss = 0;
inline std::atomic<int> _unfinished = 0;

/// The code of a state on any board; squares beyond `w` by `h` are left out.
std::vector<int> GameState2Model(const VornCore::GameState& state, int w = Width, int h = Height);
/// A new state on the fixed board, with seat `activeIdx` to move.
VornCore::GameState Model2GameState(int activeIdx, const std::vector<int>& stateRep);
/// Rewrites the pieces, the side to move and the extra moves of a state made by `Model2GameState`.
void SetModel2GameState(VornCore::GameState& state, int activeIdx, const std::vector<int>& stateRep);
bool EqualsByModel(const VornCore::GameState& a, const VornCore::GameState& b);
/// What the rules decide of the position on the fixed board, read from the code: -1 while undecided, else the
/// winning seat.
int WinnerOfCode(const std::vector<int>& stateRep);

/// The squares of `oldState` that lost a piece and that gained one in `newState`; the last of each counts.
void CompareFields(const VornCore::GameState& newState, const VornCore::GameState& oldState,
                   std::optional<VornCore::Field>& source, std::optional<VornCore::Field>& dest);
/// The move by the side to move in `oldState` that leads to `newState`, if there is one.
std::optional<VornCore::Turn> CalculateTurnDiff(const VornCore::GameState& newState,
                                                const VornCore::GameState& oldState);

/// A decoded state of this thread's pool; hand it back with `Put`.
VornCore::GameState GetModel2GameState(int activeIdx, const std::vector<int>& stateRep);
void Put(VornCore::GameState state);

} // namespace VornAiCodes

class VornAiState : public Tarrow::AIState {
public:
    VornAiState(int _playerIndex, AIState* _parent, int _depth, std::vector<int> _stateRep)
        : AIState(_playerIndex, _parent, _depth, std::move(_stateRep), 1) {}
    ~VornAiState() override;

    /// A search makes and drops tens of nodes per playout move, so nodes and their codes are recycled per thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size);

    /// A root for the position of `state`, its side to move taken from the state.
    static std::unique_ptr<VornAiState> Root(const VornCore::GameState& state);

    int sideToMove() const { return 1 - playerIndex; }

    /// By piece, column by column, then in `dirs` order. A piece may not step off the board or into a hole.
    Children& generateChildren() override;
    /// Never a draw.
    int getWinner() override;
    /// Plays on a copy of the code, and counts each position it reaches as a winner evaluation. The estimate weighs
    /// the pieces of each side and how near they stand to its finish squares.
    std::optional<Tarrow::Playout> playout(Tarrow::RandomGenerator& random, int maxMoves) override;
};
