/*
 * Translates positions between the rules' `GameState` and a flat integer code, and expands and
 * plays out search nodes on that code. A code starts with the extra moves of both seats, followed
 * by the squares row by row from y = 0: 0 is empty, 1 a piece of seat 0, 2 one of seat 1. Nodes
 * use the code for winners and children and a `PlayoutBoard` for legality and playouts. Memory is
 * reused at two levels: `Put` and `GetModel2GameState` share a pool of states on each thread,
 * while nodes and their codes pass through `Recycled` lists.
 */
#include "ai/VornAiState.h"

#include "ai/PlayoutBoard.h"
#include "rules/Balancing.h"
#include "rules/Gameplay.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace VornAiCodes {
namespace {

using namespace VornCore;

constexpr int CodeLength = Width * Height + 2;

thread_local std::deque<GameState> pool;

// Passes the winner through unchanged, so that it can wrap an evaluation: -1 counts as unfinished,
// 0 as a win, 1 as a loss, always from the view of seat 0. Relaxed order is enough, since no other
// data depends on the counters.
int Counted(int winner) {
    (winner < 0 ? _unfinished : winner == 0 ? _wins : _loss).fetch_add(1, std::memory_order_relaxed);
    return winner;
}

void CheckCode(const std::vector<int>& stateRep) {
    if (stateRep.size() != static_cast<std::size_t>(CodeLength)) {
        throw std::invalid_argument("a position code has " + std::to_string(CodeLength) + " numbers, not " +
                                    std::to_string(stateRep.size()));
    }
}

} // namespace

int WinnerOfCode(const std::vector<int>& stateRep) {
    CheckCode(stateRep);
    std::array<int, 3> count{};
    for (std::size_t square = 2; square < stateRep.size(); ++square) {
        // The clamp keeps any number in the code within the three counters.
        ++count[std::clamp(stateRep[square], 0, 2)];
    }
    const auto covers = [&](int code, int row) {
        return stateRep[2 + Width * row] == code && stateRep[2 + Width - 1 + Width * row] == code;
    };
    // As the rules decide: when both sides win at once, seat 1 does.
    if (count[1] < 2 || covers(2, 0)) {
        return 1;
    }
    if (count[2] < 2 || covers(1, Height - 1)) {
        return 0;
    }
    return -1;
}

// The side to move is not part of the code, so whoever turns it back must supply the seat. Pieces
// out of the game or outside `w` by `h` are left out, and without extra moves the first two
// numbers stay 0.
std::vector<int> GameState2Model(const GameState& state, int w, int h) {
    std::vector<int> code(static_cast<std::size_t>(w) * h + 2, 0);
    if (state.extraMoves) {
        code[0] = (*state.extraMoves)[0];
        code[1] = (*state.extraMoves)[1];
    }
    for (const Piece& piece : state.pieces) {
        if (!piece.isOutOfGame && piece.pos.x >= 0 && piece.pos.x < w && piece.pos.y >= 0 && piece.pos.y < h) {
            code[2 + piece.pos.x + w * piece.pos.y] = piece.owner == Owner::Player0 ? 1 : 2;
        }
    }
    return code;
}

GameState Model2GameState(int activeIdx, const std::vector<int>& stateRep) {
    GameState state(Width, Height, 2 * PiecesPerSide);
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            state.SetField(x, y, FieldType::Normal);
        }
    }
    state.SetField(0, 0, FieldType::FinishPlayer1);
    state.SetField(Width - 1, 0, FieldType::FinishPlayer1);
    state.SetField(0, Height - 1, FieldType::FinishPlayer0);
    state.SetField(Width - 1, Height - 1, FieldType::FinishPlayer0);
    for (int seat = 0; seat < 2; ++seat) {
        const std::string name = std::to_string(seat);
        state.players[seat] = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = name, .Name = name});
    }
    SetModel2GameState(state, activeIdx, stateRep);
    return state;
}

// Rewrites the mover, the extra moves and the pieces, but neither squares nor players. The state
// must therefore already have the fixed board, both players and room for all pieces, as
// `Model2GameState` builds it.
void SetModel2GameState(GameState& state, int activeIdx, const std::vector<int>& stateRep) {
    CheckCode(stateRep);
    state.activePlayer = state.players[activeIdx == 0 ? 0 : 1];
    state.extraMoves = {stateRep[0], stateRep[1]};
    std::array<int, 2> found{};
    std::size_t next = 0;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const int code = stateRep[2 + x + Width * y];
            if (code != 1 && code != 2) {
                continue;
            }
            if (next == state.pieces.size() || found[code - 1] == PiecesPerSide) {
                throw std::invalid_argument("a position code holds more than ten pieces of a side");
            }
            state.pieces[next++] = {code == 1 ? Owner::Player0 : Owner::Player1, {x, y}, false};
            ++found[code - 1];
        }
    }
    // Slots left over become pieces out of the game. With 8 pieces of seat 0 and 10 of seat 1 on
    // the board, `next` is 18 and the last two slots go to seat 0. Their `pos` is not reset, so
    // `isOutOfGame` has to be checked first.
    for (int seat = 0; seat < 2; ++seat) {
        for (int missing = PiecesPerSide - found[seat]; missing > 0; --missing, ++next) {
            Piece& piece = state.pieces[next];
            piece.owner = seat == 0 ? Owner::Player0 : Owner::Player1;
            piece.isOutOfGame = true;
        }
    }
}

bool EqualsByModel(const GameState& a, const GameState& b) {
    return GameState2Model(a) == GameState2Model(b);
}

GameState GetModel2GameState(int activeIdx, const std::vector<int>& stateRep) {
    if (pool.empty()) {
        return Model2GameState(activeIdx, stateRep);
    }
    GameState state = std::move(pool.front());
    pool.pop_front();
    SetModel2GameState(state, activeIdx, stateRep);
    return state;
}

// The next `GetModel2GameState` on this same thread may take the state and overwrite only its
// position, so give back only states that have the fixed board.
void Put(GameState state) {
    pool.push_back(std::move(state));
}

// A shove changes the occupancy of two squares at most: the one it starts from empties, and the
// one past the end of the line fills. With pieces at x = 1 and 2 pushed to the right, 1 is the
// source and 3 the destination, while 2 stays occupied. When the last piece falls off the board,
// `dest` stays unset.
void CompareFields(const GameState& newState, const GameState& oldState, std::optional<Field>& source,
                   std::optional<Field>& dest) {
    for (const Field& square : oldState.Squares()) {
        if (square.type == FieldType::Empty) {
            continue;
        }
        const bool had = oldState.GetPieceAt(square.pos) != nullptr;
        const bool has = newState.GetPieceAt(square.pos) != nullptr;
        if (had && !has) {
            source = square;
        } else if (!had && has) {
            dest = square;
        }
    }
}

std::optional<Turn> CalculateTurnDiff(const GameState& newState, const GameState& oldState) {
    std::optional<Field> source;
    std::optional<Field> dest;
    CompareFields(newState, oldState, source, dest);
    if (!source) {
        return std::nullopt;
    }
    if (dest) {
        // Source and destination may lie several squares apart, so the sign reduces the difference
        // to one step: (2, 0) becomes (1, 0).
        return Turn::Create(oldState.activePlayer, source->pos, (dest->pos - source->pos).Sign(), false);
    }
    // A piece left the board, so the squares alone don't give the direction. Each valid one is
    // played on a separate copy, which keeps `oldState` intact for the next try, until the result
    // has the same code as `newState`.
    for (const Vector2i dir : dirs) {
        const Turn turn = Turn::Create(oldState.activePlayer, source->pos, dir, false);
        if (Gameplay::IsValidTurn(oldState, turn, std::nullopt)) {
            GameState copy = GameState::FromJson(GameState::ToJson(oldState));
            copy.ApplyTurn(turn);
            if (EqualsByModel(copy, newState)) {
                return turn;
            }
        }
    }
    return std::nullopt;
}

} // namespace VornAiCodes

using namespace VornAiCodes;
using VornCore::GameState;

namespace {

// Raw blocks have no owner that would free them, unlike the vectors below, which release their
// memory when their list is cleared.
void Discard(void* block) {
    ::operator delete(block);
}

void Discard(std::vector<int>& /*code*/) {}

/// Things of one kind handed back for reuse. Each thread keeps a list of its own; full lists go to a depot that all
/// threads share, since a search runs on a thread of its own for each move and its tree is often freed on another.
/// What neither has room for goes back to the heap, so that memory stays flat.
template <typename T>
class Recycled {
public:
    Recycled() = default;
    Recycled(const Recycled&) = delete;
    Recycled& operator=(const Recycled&) = delete;
    // When a thread ends, its remaining items go to the depot, where the next search thread finds
    // them.
    ~Recycled() { Hand(); }

    // Takes from the thread's own list without a lock. When that is empty, one lock fetches a
    // whole batch, enough for up to 4096 calls. None means that the caller must allocate.
    std::optional<T> Take() {
        if (local.empty()) {
            Depot& depot = TheDepot();
            const std::scoped_lock lock(depot.mutex);
            if (!depot.batches.empty()) {
                local = std::move(depot.batches.back());
                depot.batches.pop_back();
            }
        }
        if (local.empty()) {
            return std::nullopt;
        }
        T item = std::move(local.back());
        local.pop_back();
        return item;
    }

    void Give(T item) {
        local.push_back(std::move(item));
        if (local.size() >= Batch) {
            Hand();
        }
    }

private:
    static constexpr std::size_t Batch = 4096;
    // The depot holds at most 16 * 4096 = 65536 items of each kind.
    static constexpr std::size_t MaxBatches = 16;

    struct Depot {
        std::mutex mutex;
        std::vector<std::vector<T>> batches;

        ~Depot() {
            for (std::vector<T>& batch : batches) {
                for (T& item : batch) {
                    Discard(item);
                }
            }
        }
    };

    static Depot& TheDepot() {
        static Depot depot;
        return depot;
    }

    void Hand() {
        if (local.empty()) {
            return;
        }
        {
            Depot& depot = TheDepot();
            const std::scoped_lock lock(depot.mutex);
            if (depot.batches.size() < MaxBatches) {
                depot.batches.push_back(std::move(local));
                local = {};
                return;
            }
        }
        // The depot is full. Its lock has been released by now, so other threads don't wait while
        // the items are freed.
        for (T& item : local) {
            Discard(item);
        }
        local.clear();
    }

    std::vector<T> local;
};

/// Blocks of one node's size, which may move between threads: they are only memory.
thread_local Recycled<void*> blocks;
thread_local Recycled<std::vector<int>> codes;

/// A code of the right length, with unspecified contents.
std::vector<int> FreshCode() {
    // Only codes of the right length enter the list, as the node's destructor checks, so no resize
    // is needed. The caller must overwrite every number.
    std::optional<std::vector<int>> code = codes.Take();
    return code ? std::move(*code) : std::vector<int>(Width * Height + 2);
}

bool IsOnBoard(Vector2i pos) {
    return pos.x >= 0 && pos.x < Width && pos.y >= 0 && pos.y < Height;
}

// `pos` must be on the board: (-1, 0) would give index 1, which is the extra moves of seat 1.
int& At(std::vector<int>& code, Vector2i pos) {
    return code[2 + pos.x + Width * pos.y];
}

/// What `GameState::ApplyMove` does to the fixed board, done on the code: the line ahead of `pos` moves one square
/// along `dir`, and a piece pushed off the board leaves the game and earns its side an extra move.
void Shove(std::vector<int>& code, Vector2i pos, Vector2i dir) {
    Vector2i end = pos;
    while (IsOnBoard(end) && At(code, end) != 0) {
        end = end + dir;
    }
    // Runs from the far end back to `pos`, so that each piece is copied before its square is
    // overwritten. A row 1, 2, 0 shoved to the right from its first square becomes 1, 2, 2, then
    // 1, 1, 2, and the last line clears the start: 0, 1, 2.
    for (Vector2i square = end; square != pos; square = square - dir) {
        const int moved = At(code, square - dir);
        if (IsOnBoard(square)) {
            At(code, square) = moved;
        } else {
            // Piece code less one is the seat, so a lost piece of seat 1 raises `code[1]`, up to
            // the limit.
            code[moved - 1] = std::min(code[moved - 1] + 1, Balancing::ExtraMoveLimit);
        }
    }
    At(code, pos) = 0;
}

} // namespace

VornAiState::~VornAiState() {
    if (stateRep.size() == static_cast<std::size_t>(Width) * Height + 2) {
        codes.Give(std::move(stateRep));
    }
}

void* VornAiState::operator new(std::size_t size) {
    // A derived class of another size must not get a block of this size, so it goes to the heap;
    // `operator delete` makes the same distinction.
    if (size == sizeof(VornAiState)) {
        if (const std::optional<void*> block = blocks.Take()) {
            return *block;
        }
    }
    return ::operator new(size);
}

void VornAiState::operator delete(void* node, std::size_t size) {
    if (size != sizeof(VornAiState)) {
        ::operator delete(node);
        return;
    }
    blocks.Give(node);
}

// A node stores the seat that moved into it, so with seat 0 to move the root gets `playerIndex` 1.
std::unique_ptr<VornAiState> VornAiState::Root(const GameState& state) {
    const int active = state.GetPlayerIdx(state.GetActivePlayerOwner());
    return std::make_unique<VornAiState>(1 - active, nullptr, 0, GameState2Model(state));
}

int VornAiState::getWinner() {
    return Counted(WinnerOfCode(stateRep));
}

std::optional<Tarrow::Playout> VornAiState::playout(Tarrow::RandomGenerator& random, int maxMoves) {
    PlayoutBoard board(stateRep);
    Tarrow::Playout result;
    std::array<int, 3> counted{};
    for (int side = sideToMove();; side = 1 - side) {
        result.winner = board.Winner();
        // Index 0 counts undecided positions, 1 and 2 the wins of seats 0 and 1. Counting locally
        // costs three atomic additions a playout instead of one for each position.
        ++counted[result.winner + 1];
        if (result.winner >= 0 || result.moves >= maxMoves) {
            break;
        }
        const std::optional<PlayoutBoard::Move> move = board.RandomMove(side, random);
        if (!move) {
            break;
        }
        board.Play(*move);
        ++result.moves;
    }
    if (result.winner < 0) {
        // Seen from the seat that moved into this node, not from the side to move.
        result.estimate = board.Estimate(playerIndex);
    }
    _unfinished.fetch_add(counted[0], std::memory_order_relaxed);
    _wins.fetch_add(counted[1], std::memory_order_relaxed);
    _loss.fetch_add(counted[2], std::memory_order_relaxed);
    return result;
}

// Children come column by column, then in the order of `dirs`. The list stays empty when the game
// is decided or the side to move has no legal move.
VornAiState::Children& VornAiState::generateChildren() {
    children.clear();
    if (getWinner() >= 0) {
        return children;
    }
    const int own = sideToMove() + 1;
    const PlayoutBoard board(stateRep);
    children.reserve(dirs.size() *
                     static_cast<std::size_t>(std::ranges::count(stateRep.begin() + 2, stateRep.end(), own)));
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const Vector2i pos{x, y};
            if (stateRep[2 + x + Width * y] != own) {
                continue;
            }
            for (int dir = 0; dir < static_cast<int>(dirs.size()); ++dir) {
                // Legality comes from the masks and the resulting code from `Shove`, which doesn't
                // check the strength of the line itself; both must follow the same rules.
                if (!board.CanMove(sideToMove(), x, y, dir)) {
                    continue;
                }
                std::vector<int> code = FreshCode();
                std::ranges::copy(stateRep, code.begin());
                Shove(code, pos, dirs[static_cast<std::size_t>(dir)]);
                children.push_back(std::make_unique<VornAiState>(sideToMove(), this, depth + 1, std::move(code)));
            }
        }
    }
    return children;
}
