/*
 * Builds the starting state of a match from a parsed map: first the type of each square, then the
 * pieces in a fixed order. The positions come from `Parser::Load`.
 */
#include "rules/LoadPlayfield.h"

#include "engine/core/Errors.h"
#include "rules/Parser.h"

#include <algorithm>

namespace VornCore {
namespace {

void SetFields(GameState& state, const std::vector<Vector2i>& positions, FieldType type) {
    for (const Vector2i pos : positions) {
        state.SetField(pos.x, pos.y, type);
    }
}

} // namespace

GameState LoadPlayfield(std::string_view name, std::string_view text, int additionalDead0, int additionalDead1) {
    const auto [fewer, more] = std::minmax(additionalDead0, additionalDead1);
    // Both numbers are bounded before they go into the piece count below.
    if (fewer < 0 || more > GameState::MaxPieces) {
        throw Engine::ArgumentOutOfRangeError("the number of lost pieces is out of range");
    }

    const DataField map = Parser::Load(text);
    const int onBoard = static_cast<int>(map.Start0.size() + map.Start1.size());
    GameState state(map.Size.x, map.Size.y, onBoard + additionalDead0 + additionalDead1);
    state.fieldName = name;

    for (Field& square : *state.field) {
        square.type = FieldType::Normal;
    }
    SetFields(state, map.Blocker, FieldType::Blocker);
    SetFields(state, map.Empty, FieldType::Empty);
    SetFields(state, map.Finish0, FieldType::FinishPlayer0);
    SetFields(state, map.Finish1, FieldType::FinishPlayer1);

    // The list is filled in place with no test for its end, so the count given to the constructor
    // has to match what is written. With 3 and 2 starts and one lost piece of `Player0`, indexes 0
    // to 2, 3 to 4 and 5 are filled.
    auto next = state.pieces.begin();
    for (const Vector2i pos : map.Start0) {
        *next++ = {Owner::Player0, pos};
    }
    for (const Vector2i pos : map.Start1) {
        *next++ = {Owner::Player1, pos};
    }
    // Lost pieces have the default position (0, 0), so `isOutOfGame` alone tells them from a piece
    // standing there.
    next = std::fill_n(next, additionalDead0, Piece{.owner = Owner::Player0, .isOutOfGame = true});
    std::fill_n(next, additionalDead1, Piece{.owner = Owner::Player1, .isOutOfGame = true});
    return state;
}

} // namespace VornCore
