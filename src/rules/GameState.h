#pragma once

#include "backend/JsonArray.h"
#include "backend/Player.h"
#include "kit/QxTuple.h"
#include "rules/Field.h"
#include "rules/Move.h"
#include "rules/Piece.h"
#include "rules/Turn.h"
#include "rules/detail/SquareMasks.h"

#include <boost/describe/class.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VornCore {

/// Ids compare exactly, and two unset ones are equal.
using PlayerId = std::optional<std::string_view>;

/// Everything the rules know about one match. Its public fields, in this order, are its stored text.
///
/// A copy has its own pieces and counters but shares the squares and the players, so it belongs to the same thread.
/// `ObjectCopier::Clone` makes one that shares nothing.
class GameState {
public:
    /// A full board of 16 by 16, the largest that piece codes tell apart. It bounds what a bot's pick can cost.
    static constexpr int MaxPieces = 256;

    /// The square (x, y) is at index x + y * size.x. Only the set-up changes them, before the rules are asked.
    std::shared_ptr<Json::Array<Field>> field;
    /// Normally the very object that one of the seats holds.
    std::shared_ptr<Tovaro::Player> activePlayer;
    /// A seat is empty when it is null or its id is unset.
    std::array<std::shared_ptr<Tovaro::Player>, 2> players;
    /// In the game or out of it, in an order that lasts for the whole match.
    Json::Array<Piece> pieces;
    Vector2i size;
    /// The map's name.
    std::optional<std::string> fieldName;
    /// By seat. A text may lack them, which counts as holding none.
    std::optional<std::array<int, 2>> extraMoves;
    int extraMoveLimit = 0;

    GameState() = default;
    /// A board of holes, with that many pieces for the caller to place.
    GameState(int width, int height, int pieceCount);

    static std::string ToJson(const GameState& state);
    static GameState FromJson(std::string_view text);
    /// Raises unless the squares make up a board of `size` on which every piece in the game stands. Reading calls it.
    void CheckShape() const;

    GameState ShallowCopy() const { return *this; }
    /// Becomes a copy, in the memory that it already has.
    void SetFrom(const GameState& other) { *this = other; }

    bool IsOnBoard(Vector2i pos) const { return pos.x >= 0 && pos.x < size.x && pos.y >= 0 && pos.y < size.y; }
    std::span<const Field> Squares() const { return field ? *field : std::span<const Field>(); }
    /// Everything off the board reads as a hole.
    Field GetField(int x, int y) const { return IsOnBoard({x, y}) ? (*field)[IndexOf({x, y})] : Field{.pos = {x, y}}; }
    /// Off the board, a `GameException`.
    GameState& SetField(int x, int y, FieldType type);
    /// Fills in the squares' goal distances, the first time it is called. Holes and blockers do not lengthen a way.
    void PrepareGoalDistances() const;

    /// The first piece in the game that stands there, or null.
    const Piece* GetPieceAt(Vector2i pos) const;
    int CountPieces(Owner owner, bool isOutOfGame) const;
    static int CountPiecesInPlay(std::span<const Piece> pieces);

    /// How many the seat holds, and the limit; zeros for an unknown seat.
    QxTuple<int, int> GetExtraMoves(int playerIdx) const;
    /// A result below zero or over the limit is logged as an error, and stands.
    void ChangeExtraMoves(int playerIdx, int delta);

    static int GetPlayerIdx(Owner owner) { return owner == Owner::Player0 ? 0 : 1; }
    /// -1 for someone who holds no seat.
    int GetPlayerIdx(PlayerId playerId) const;
    int GetPlayerIdx(const std::shared_ptr<Tovaro::Player>& player) const;
    /// Whoever is not in seat 0 counts as `Player1`.
    Owner GetPlayerOwner(const std::shared_ptr<Tovaro::Player>& player) const;
    Owner GetActivePlayerOwner() const { return GetPlayerOwner(activePlayer); }
    Owner GetInActivePlayerOwner() const { return OpponentOf(GetActivePlayerOwner()); }
    /// Someone who holds no seat is given the side of the first empty one. Raises when there is none.
    Owner FindOwnerOfPlayerId(PlayerId playerId) const;
    /// Seats a newcomer, who also becomes active if nobody is. Raises when both seats are taken by others.
    void TryToAddPlayer(PlayerId playerId);

    /// Plays the turn without asking whether it is legal, and leaves the active player as it is.
    void ApplyTurn(const Turn& turn);
    /// A piece shoved off the board or into a hole leaves the game and earns its owner an extra move.
    void ApplyMove(Move move);

    /// A key of the position, for spotting repetitions.
    std::uint64_t ToLong() const;
    /// The same player is to move, with the same counters and the same sides on the same squares.
    static bool AreEqual(const GameState& a, const GameState& b);
    static bool AreEqual(std::span<const Piece> a, std::span<const Piece> b);

private:
    friend class Bitboard;

    /// Null for a board of more than `SquareMasks::MaxSquares`. Measured once for each board and size.
    const SquareMasks* MaskSquares() const;
    std::size_t IndexOf(Vector2i pos) const { return pos.x + static_cast<std::size_t>(pos.y) * size.x; }
    void MeasureGoalDistances(Owner owner, int Field::*distance) const;
    void TakeOut(Piece& piece);
    int& ExtraMovesOf(int playerIdx);

    mutable bool calculatedGoalDistance = false;
    mutable SquareMasks squareMasks;
    /// The board that `squareMasks` were measured on.
    mutable std::weak_ptr<const Json::Array<Field>> maskedField;
};
BOOST_DESCRIBE_STRUCT(GameState, (),
                      (field, activePlayer, players, pieces, size, fieldName, extraMoves, extraMoveLimit))

} // namespace VornCore
