/*
 * Holds the position of a match and changes it turn by turn. `ApplyTurn` pays for an extra move
 * and passes the move to `ApplyMove`, which pushes a line of pieces and lets `TakeOut` remove
 * those that land on a hole. Writers reach the counters through `ExtraMovesOf`, which creates
 * missing ones, while `GetExtraMoves` only reads them. Goal distances and square masks are worked
 * out on demand inside const methods: the distances are written into the squares that copies
 * share, the masks into the state itself.
 */
#include "rules/GameState.h"

#include "backend/StringSerializationAPI.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "rules/Balancing.h"
#include "rules/GameException.h"
#include "rules/detail/SameId.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <limits>

namespace VornCore {
namespace {

using Tovaro::Player;

// A null player and one with an unset id give the same result. The id is a view into the player's
// own string, so it must not outlive the player.
PlayerId IdOf(const std::shared_ptr<Player>& player) {
    return player ? PlayerId(player->Id) : std::nullopt;
}

bool HasId(const std::shared_ptr<Player>& player) {
    return player && player->HasId();
}

bool IsSeat(int playerIdx) {
    return playerIdx == 0 || playerIdx == 1;
}

/// A text can set a counter to any value.
int SaturatedSum(int a, int b) {
    using Limits = std::numeric_limits<int>;
    // The sum is taken in 64 bits and then clamped, so the largest `int` plus 1 stays the largest
    // `int`.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, Limits::min(), Limits::max()));
}

// Pieces out of the game keep their last position and must be skipped, or they would block
// squares. The `auto&` yields a pointer to const for const pieces and a writable one otherwise.
auto* FindPieceAt(auto& pieces, Vector2i pos) {
    const auto found =
        std::ranges::find_if(pieces, [&](const Piece& piece) { return piece.pos == pos && !piece.isOutOfGame; });
    return found == pieces.end() ? nullptr : &*found;
}

void Require(bool condition, std::string_view complaint) {
    if (!condition) {
        throw std::runtime_error(fmt::format("invalid state: {}", complaint));
    }
}

} // namespace

GameState::GameState(int width, int height, int pieceCount)
    : field(std::make_shared<Json::Array<Field>>()), size{width, height}, extraMoves({0, 0}),
      extraMoveLimit(Balancing::ExtraMoveLimit) {
    if (width < 0 || height < 0 || pieceCount < 0 || pieceCount > MaxPieces) {
        throw Engine::ArgumentOutOfRangeError(
            fmt::format("there is no board of {} by {} with {} pieces", width, height, pieceCount));
    }
    pieces.resize(pieceCount);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are the outer loop, which gives the order that `IndexOf` expects: on a board 8
            // wide, (3, 2) is the 20th square added, index 19.
            field->push_back({.pos = {x, y}});
        }
    }
}

std::string GameState::ToJson(const GameState& state) {
    return StringSerializationAPI::Serialize(state);
}

GameState GameState::FromJson(std::string_view text) {
    return StringSerializationAPI::Deserialize<GameState>(text);
}

void GameState::CheckShape() const {
    Require(size.x > 0 && size.y > 0, "the size is not positive");
    // The product is taken in 64 bits, so a huge size read from a text cannot wrap round to match
    // the number of squares.
    Require(std::ssize(Squares()) == std::int64_t{size.x} * size.y, "the squares do not agree with the size");
    for (const Field& square : Squares()) {
        // `IsOnBoard` comes first to keep the index in range. Comparing addresses then demands
        // that each square sits at its own index, which rules out duplicates and gaps.
        Require(IsOnBoard(square.pos) && &square == &Squares()[IndexOf(square.pos)], "a square is out of place");
    }
    Require(pieces.size() <= MaxPieces, "there are too many pieces");
    for (const Piece& piece : pieces) {
        // A lost piece may lie off the board, since `ApplyMove` leaves it where it fell.
        Require(piece.isOutOfGame || IsOnBoard(piece.pos), "a piece in the game is off the board");
    }
}

GameState& GameState::SetField(int x, int y, FieldType type) {
    if (!IsOnBoard({x, y})) {
        throw GameException(fmt::format("{} {} invalid coordinates", x, y));
    }
    (*field)[IndexOf({x, y})].type = type;
    // The board object stays the same, so `MaskSquares` could not notice the new type; dropping
    // the handle makes it measure again.
    maskedField.reset();
    return *this;
}

const SquareMasks* GameState::MaskSquares() const {
    const std::span<const Field> squares = Squares();
    if (size.x <= 0 || size.y <= 0 || squares.size() > SquareMasks::MaxSquares ||
        std::ssize(squares) != std::int64_t{size.x} * size.y) {
        return nullptr;
    }
    // The board is told apart by its owner, whose address no other board can take while a weak handle holds it.
    if (maskedField.owner_before(field) || field.owner_before(maskedField) || squareMasks.size != size) {
        squareMasks = SquareMasks::Measure(squares, size);
        maskedField = field;
    }
    return &squareMasks;
}

void GameState::PrepareGoalDistances() const {
    // Without squares the flag stays unset, so a later call can still measure. A copy takes the
    // flag along with the shared squares and does not measure again.
    if (!calculatedGoalDistance && field) {
        MeasureGoalDistances(Owner::Player0, &Field::goalDistPlayer0);
        MeasureGoalDistances(Owner::Player1, &Field::goalDistPlayer1);
        calculatedGoalDistance = true;
    }
}

// A breadth-first search from all finish squares of the side at once. -1 marks a square not
// reached yet, and the first visit gives the shortest way: with a single finish at (0, 0), the
// square (3, 1) gets 3.
void GameState::MeasureGoalDistances(Owner owner, int Field::*distance) const {
    std::vector<const Field*> reached;
    reached.reserve(field->size());
    for (Field& square : *field) {
        square.*distance = square.type == FinishOf(owner) ? 0 : -1;
        if (square.*distance == 0) {
            reached.push_back(&square);
        }
    }
    // Walks by index because `reached` grows during the loop; it is the queue as well as the
    // record.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const Field& from = *reached[next];
        for (const Vector2i dir : allDirections) {
            if (!IsOnBoard(from.pos + dir)) {
                continue;
            }
            if (Field& to = (*field)[IndexOf(from.pos + dir)]; to.*distance < 0) {
                to.*distance = from.*distance + 1;
                reached.push_back(&to);
            }
        }
    }
}

const Piece* GameState::GetPieceAt(Vector2i pos) const {
    return FindPieceAt(pieces, pos);
}

int GameState::CountPieces(Owner owner, bool isOutOfGame) const {
    return static_cast<int>(std::ranges::count_if(
        pieces, [&](const Piece& piece) { return piece.owner == owner && piece.isOutOfGame == isOutOfGame; }));
}

int GameState::CountPiecesInPlay(std::span<const Piece> pieces) {
    return static_cast<int>(std::ranges::count(pieces, false, &Piece::isOutOfGame));
}

QxTuple<int, int> GameState::GetExtraMoves(int playerIdx) const {
    if (!IsSeat(playerIdx)) {
        return {0, 0};
    }
    return {extraMoves ? (*extraMoves)[playerIdx] : 0, extraMoveLimit};
}

void GameState::ChangeExtraMoves(int playerIdx, int delta) {
    if (!IsSeat(playerIdx)) {
        Engine::Log::Error("playerIdx unknown");
        return;
    }
    int& count = ExtraMovesOf(playerIdx);
    count = SaturatedSum(count, delta);
    if (count < 0) {
        Engine::Log::Error("cannot reduce extra moves to less than zero");
    }
    if (count > extraMoveLimit) {
        Engine::Log::Error("cannot increase extra moves over the limit");
    }
}

int& GameState::ExtraMovesOf(int playerIdx) {
    if (!extraMoves) {
        extraMoves = {0, 0};
    }
    return (*extraMoves)[playerIdx];
}

int GameState::GetPlayerIdx(PlayerId playerId) const {
    for (const int seat : {0, 1}) {
        if (players[seat] && IsSameId(players[seat]->Id, playerId)) {
            return seat;
        }
    }
    return -1;
}

int GameState::GetPlayerIdx(const std::shared_ptr<Player>& player) const {
    return player ? GetPlayerIdx(player->Id) : -1;
}

Owner GameState::GetPlayerOwner(const std::shared_ptr<Player>& player) const {
    return GetPlayerIdx(player) == 0 ? Owner::Player0 : Owner::Player1;
}

// Seats nobody: two strangers asked about in a row get the same side until `TryToAddPlayer` fills
// the seat.
Owner GameState::FindOwnerOfPlayerId(PlayerId playerId) const {
    if (const int seat = GetPlayerIdx(playerId); IsSeat(seat)) {
        return seat == 0 ? Owner::Player0 : Owner::Player1;
    }
    for (const Owner owner : {Owner::Player0, Owner::Player1}) {
        if (!IdOf(players[GetPlayerIdx(owner)])) {
            return owner;
        }
    }
    throw std::runtime_error(fmt::format("invalid player {}", playerId.value_or("")));
}

void GameState::TryToAddPlayer(PlayerId playerId) {
    if (IsSeat(GetPlayerIdx(playerId))) {
        return;
    }
    const auto seat = std::ranges::find_if_not(players, HasId);
    if (seat == players.end()) {
        throw std::runtime_error("no empty slot found");
    }
    *seat = std::make_shared<Player>(Player{std::optional<std::string>(playerId), "???"});
    // The seat and `activePlayer` then share one object.
    if (!HasId(activePlayer)) {
        activePlayer = *seat;
    }
}

void GameState::ApplyTurn(const Turn& turn) {
    // A state without counters plays an extra turn for free; going on would create them and take
    // the seat to -1.
    if (turn.isExtra && extraMoves) {
        const int seat = GetPlayerIdx(turn.player);
        if (!IsSeat(seat)) {
            throw std::runtime_error(fmt::format("invalid player {}", IdOf(turn.player).value_or("")));
        }
        // Paid before the move, so a piece lost in this very turn can refill the counter. With a
        // limit of 1 and one held, it goes to 0 and back to 1; the other way round it would end at
        // 0.
        ExtraMovesOf(seat) = SaturatedSum(ExtraMovesOf(seat), -1);
    }
    ApplyMove(turn.AsMove());
}

void GameState::ApplyMove(Move move) {
    if (!IsDirection(move.dir)) {
        return;
    }
    // Each pass moves one piece and goes on with the one it ran into. Pieces at x = 2, 3 and 5
    // pushed right from 2 end at 3, 4 and 5: the gap at 4 stops the push.
    for (Piece* piece = FindPieceAt(pieces, move.pos); piece != nullptr;) {
        const Vector2i target = piece->pos + move.dir;
        // Looked up before the piece moves, since afterwards two pieces would share the target and
        // the search could return the mover itself.
        Piece* const ahead = FindPieceAt(pieces, target);
        piece->pos = target;
        // `GetField` reads squares off the board as holes, so this one test covers the edge too.
        if (GetField(target.x, target.y).type == FieldType::Empty) {
            TakeOut(*piece);
        }
        piece = ahead;
    }
}

void GameState::TakeOut(Piece& piece) {
    piece.isOutOfGame = true;
    int& count = ExtraMovesOf(GetPlayerIdx(piece.owner));
    // With a limit of 1, a second loss while one is held leaves the counter at 1.
    count = std::min(SaturatedSum(count, 1), extraMoveLimit);
}

std::uint64_t GameState::ToLong() const {
    // Bit 0 tells who is to move, and the low four bits of the counters go to bits 1 to 4 and 5 to
    // 8. With seat 1 to move and one extra move each, that is 1 + 2 + 32 = 35.
    std::uint64_t key = IdOf(activePlayer) == IdOf(players[0]) ? 0 : 1;
    key |= (GetExtraMoves(0).a & 15) << 1 | (GetExtraMoves(1).a & 15) << 5;
    for (const Piece& piece : pieces) {
        // The rotation makes a piece's place in the list matter, and lost pieces go into the key
        // as well.
        key = std::rotl(key, 4) ^ piece.ToInt();
    }
    return key;
}

// Compares ids, not player objects, so states that share nothing can be equal. Missing counters
// equal zeros.
bool GameState::AreEqual(const GameState& a, const GameState& b) {
    return IdOf(a.activePlayer) == IdOf(b.activePlayer) && a.GetExtraMoves(0).a == b.GetExtraMoves(0).a &&
           a.GetExtraMoves(1).a == b.GetExtraMoves(1).a && AreEqual(a.pieces, b.pieces);
}

// Order does not matter and lost pieces are ignored. It relies on no two pieces in play within `a`
// sharing a code, as a bit holds only one.
bool GameState::AreEqual(std::span<const Piece> a, std::span<const Piece> b) {
    std::bitset<Piece::CodeCount> unmatched;
    for (const Piece& piece : a) {
        if (!piece.isOutOfGame) {
            unmatched.set(piece.ToInt());
        }
    }
    for (const Piece& piece : b) {
        if (piece.isOutOfGame) {
            continue;
        }
        if (!unmatched.test(piece.ToInt())) {
            return false;
        }
        // A code can be matched once only, so a repeat in `b` fails. Codes 5 and 9 against 9 alone
        // leave 5 set, and the final test says no.
        unmatched.reset(piece.ToInt());
    }
    return unmatched.none();
}

} // namespace VornCore
