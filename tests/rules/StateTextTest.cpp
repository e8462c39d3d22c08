/*
 * Fixes the JSON form of states and turns, which has to come out the same to the byte and survive
 * being read back. Tiny is the reference text: one test builds the same state by hand, another
 * reads it from a looser spelling, and the last one spoils it piece by piece and expects the
 * reader to refuse each result with a telling message.
 */
#include "rules/Positions.h"

#include <gmock/gmock.h>

using namespace VornCore;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;
using Tovaro::Player;

namespace {

// A board of two squares, "31", with one piece of the first side in play and a lost one of the
// second. "b" is to move and appears again among the players as a reference.
const std::string Tiny =
    R"({"field":[{"type":"FinishPlayer0","pos":{"x":0,"y":0},"goalDistPlayer0":0,"goalDistPlayer1":-1},)"
    R"({"type":"Normal","pos":{"x":1,"y":0},"goalDistPlayer0":1,"goalDistPlayer1":-1}],)"
    R"("activePlayer":{"Id":"b","Name":"Blue","$id":"3"},"players":[{"Id":"a","Name":"Red"},{"$ref":"3"}],)"
    R"("pieces":[{"owner":"Player0","pos":{"x":1,"y":0},"isOutOfGame":false},)"
    R"({"owner":"Player1","pos":{"x":-1,"y":0},"isOutOfGame":true}],)"
    R"("size":{"x":2,"y":1},"fieldName":"tiny","extraMoves":[0,1],"extraMoveLimit":1})";

std::string TinyWith(std::string_view old, std::string_view replacement) {
    // Replaces the first match. The old text must occur in Tiny, or replace throws out_of_range.
    return std::string(Tiny).replace(Tiny.find(old), old.size(), replacement);
}

} // namespace

TEST(StateText, IsExactToTheByte) {
    GameState state = LoadPlayfield("tiny", "31", 0, 1);
    state.pieces[1].pos = {-1, 0};
    state.players = {std::make_shared<Player>(Player{"a", "Red"}), std::make_shared<Player>(Player{"b", "Blue"})};
    state.activePlayer = state.players[1];
    state.extraMoves = {0, 1};
    state.PrepareGoalDistances();

    EXPECT_EQ(GameState::ToJson(state), Tiny);
    EXPECT_EQ(GameState::ToJson(GameState::FromJson(Tiny)), Tiny);
    // The id follows the squares written before it: 3 after the two of Tiny, 50 after the 49 of
    // the opening board.
    EXPECT_THAT(GameState::ToJson(Position(Opening)), HasSubstr(R"("$id":"50"},"players":[{"$ref":"50"},)"));

    // An equal player in a separate object is no shared one, so both are written out in full and
    // no reference marks appear.
    state.activePlayer = std::make_shared<Player>(*state.players[1]);
    EXPECT_THAT(GameState::ToJson(state), Not(HasSubstr("$")));
}

TEST(StateText, OfTurnsIsExactToTheByte) {
    const auto blue = std::make_shared<Player>(Player{"b", "Blue"});
    const TurnGroup group{{Turn::Create(blue, {1, 0}, West, false), Turn::Create(blue, {0, 0}, North, true)}, "gg"};
    const std::string text =
        R"({"turns":[{"player":{"Id":"b","Name":"Blue","$id":"3"},"pos":{"x":1,"y":0},"dir":{"x":-1,"y":0},)"
        R"("isExtra":false},{"player":{"$ref":"3"},"pos":{"x":0,"y":0},"dir":{"x":0,"y":1},"isExtra":true}],)"
        R"("Sticker":"gg"})";
    const std::string single =
        R"({"player":{"Id":"b","Name":"Blue"},"pos":{"x":0,"y":0},"dir":{"x":0,"y":1},"isExtra":true})";

    EXPECT_EQ(TurnGroup::ToJson(group), text);
    EXPECT_EQ(TurnGroup::ToJson(TurnGroup::FromJson(text)), text);
    EXPECT_EQ(TurnGroup::ToJson({{Turn::FromJson(single)}}), R"({"turns":[)" + single + R"(],"Sticker":null})");
    // The player has no "$id" here, because within a single turn nothing refers back to it.
    EXPECT_EQ(Turn::ToJson(group.turns[1]), single);
}

TEST(StateText, MayComeInAnyOrderWithStaleDistances) {
    // The seats refer to an active player that comes later, an unknown key is passed over and
    // enums may be numbers. What is left out gets a default: the first piece has no owner and
    // belongs to Player0, and a missing y is 0.
    const GameState state = GameState::FromJson(
        R"({"extraMoveLimit":1,"extraMoves":[0,1],"fieldName":"tiny","size":{"y":1,"x":2},"more":[],)"
        R"("pieces":[{"pos":{"x":1}},{"isOutOfGame":true,"owner":1,"pos":{"x":-1}}],)"
        R"("players":[{"Name":"Red","Id":"a"},{"$ref":"b"}],"activePlayer":{"$id":"b","Id":"b","Name":"Blue"},)"
        R"("field":[{"type":2,"goalDistPlayer0":9},{"type":"Normal","pos":{"x":1}}]})");
    // Replaces the stale 9 and fills in the distances the text leaves out.
    state.PrepareGoalDistances();
    EXPECT_EQ(GameState::ToJson(state), Tiny);

    // Missing counters stay missing and are not read as zeros.
    EXPECT_FALSE(GameState::FromJson(TinyWith(R"("extraMoves":[0,1],)", "")).extraMoves);
}

TEST(StateText, OfTheWrongShapeIsRefused) {
    std::string crowd = R"("pieces":[)";
    // Starting at 1 adds MaxPieces - 1 pieces, which with the two in Tiny makes one more than
    // allowed.
    for (int i = 1; i < GameState::MaxPieces; ++i) {
        crowd += "{},";
    }
    // Each row holds the text to replace, its replacement and a part of the message. -2 times -1
    // still gives two squares, so the sign needs its own test. 1 by 2 also fits the count, but
    // then the second square belongs at (0,1). Turning "true" into "false" puts the lost piece at
    // (-1,0) back into play.
    const std::array<std::string_view, 3> cases[] = {
        {R"("x":2,"y":1)", R"("x":-2,"y":-1)", "size is not positive"},
        {R"("x":2,"y":1)", R"("x":2147483647,"y":2147483646)", "do not agree with the size"},
        {R"("x":2,"y":1)", R"("x":1,"y":2)", "square is out of place"},
        {R"("Normal","pos":{"x":1)", R"("Normal","pos":{"x":0)", "square is out of place"},
        {R"("field")", R"("other")", "do not agree with the size"},
        {R"("field":[)", R"("field":[null,)", "must be an object"},
        {R"("pieces":[)", R"("pieces":[null,)", "must be an object"},
        {R"("pieces":[)", R"("pieces":[{"$ref":"3"},)", "cannot be a reference"},
        {R"("pieces":[)", crowd, "too many pieces"},
        {"true", "false", "off the board"},
        {R"("players")", R"("other")", R"("players" is missing)"},
        {R"("players":[)", R"("players":[null,)", "must have 2 entries"},
        {R"({"$ref":"3"})", R"({"$ref":"1"})", "names no earlier"},
        {"[0,1]", "[0]", "must have 2 entries"},
        {"Normal", "Lava", "Cannot find enum name Lava on type VornCore::FieldType"},
    };
    for (const auto& change : cases) {
        EXPECT_THAT([&] { GameState::FromJson(TinyWith(change[0], change[1])); },
                    ThrowsMessage<std::runtime_error>(HasSubstr(std::string(change[2]))));
    }
}
