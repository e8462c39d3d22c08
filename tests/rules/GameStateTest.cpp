/*
 * Checks the values a match is made of: vector arithmetic, text forms, squares on and off the
 * board, goal distances, seats, extra-move counters and equality. Boards come either from a text
 * map through Position, with "a" and "b" seated, or from the bare GameState constructor, whose
 * seats are still free. Several tests change one state step by step, so their later asserts rest
 * on the earlier calls.
 */
#include "rules/GameState.h"

#include "rules/GameException.h"
#include "rules/Positions.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <climits>

using namespace VornCore;
using testing::Each;
using testing::ElementsAre;
using testing::ThrowsMessage;
using Tovaro::Player;

namespace {

std::vector<int> Distances(const GameState& state, int Field::*distance) {
    std::vector<int> distances;
    std::ranges::transform(state.Squares(), std::back_inserter(distances), distance);
    return distances;
}

} // namespace

TEST(Vector2i, WrapsInsteadOfOverflowing) {
    EXPECT_EQ((Vector2i{INT_MAX, 2} + Vector2i::one), (Vector2i{INT_MIN, 3}));
    EXPECT_EQ((Vector2i{INT_MIN, 2} - Vector2i::one), (Vector2i{INT_MAX, 1}));
    EXPECT_EQ(Vector2i::one.GetHashCode(), 9958021);
    EXPECT_EQ((Vector2i{1000, 0}.GetHashCode()), 386955408);
    EXPECT_TRUE((Field{.pos = {1, 1}}.IsNeighbourOf({.pos = {0, 2}})));
    // The wrapped difference between these two x values is 1, yet squares at opposite ends of the
    // range are no neighbours.
    EXPECT_FALSE((Field{.pos = {INT_MAX, 0}}.IsNeighbourOf({.pos = {INT_MIN, 0}})));
}

TEST(GameState, ItsRecordsHaveCodesAndTextForms) {
    EXPECT_EQ((Piece{Owner::Player1, {3, 5}}.ToInt()), 335);
    EXPECT_EQ((Piece{Owner::Player1, {3, 5}, true}.ToInt()), 333);
    EXPECT_EQ((Piece{Owner::Player1, {3, -1}, true}.ToString()), "[pos 3 / -1 owner Player1 out True]");
    EXPECT_EQ((Field{FieldType::Blocker, {1, 2}, 3, -1}.ToString()), "[pos 1 / 2 type Blocker 0:3 1:-1]");
    EXPECT_EQ(TurnOf("a", {1, 2}, West).ToString(), "[pos 1 / 2 player [Player Id=a Name=] dir -1 / 0 isExtra False]");
}

TEST(GameState, OffTheBoardIsAHoleThatCannotBeSet) {
    GameState state = Position("000 000");
    // Three columns give x from 0 to 2, so 3 is the first one outside; the answer still carries
    // the position asked for.
    EXPECT_EQ(state.GetField(3, 0).ToString(), "[pos 3 / 0 type Empty 0:0 1:0]");
    EXPECT_EQ(state.GetField(-1, 1).type, FieldType::Empty);
    EXPECT_THAT([&] { state.SetField(3, 0, FieldType::Blocker); },
                ThrowsMessage<GameException>("3 0 invalid coordinates"));
}

TEST(GameState, GoalDistancesAreKingStepsOverAnything) {
    const GameState state = Position("0x003 39000");
    // The call goes to a copy while the asserts read the original, so the distances must show
    // through both.
    state.ShallowCopy().PrepareGoalDistances();
    // Bottom row first: the goals are (0,0) and (4,1). From (3,0) one diagonal step reaches (4,1),
    // hence 1, while (2,0) needs 2 either way. The blocker and the hole get a distance like other
    // squares.
    EXPECT_THAT(Distances(state, &Field::goalDistPlayer0), ElementsAre(0, 1, 2, 1, 1, 1, 1, 2, 1, 0));
    EXPECT_THAT(Distances(state, &Field::goalDistPlayer1), Each(-1));
}

TEST(GameState, NewcomersTakeTheFirstEmptySeat) {
    GameState state(1, 1, 0);
    state.TryToAddPlayer("a");
    EXPECT_EQ(state.FindOwnerOfPlayerId("a"), Owner::Player0);
    // While a seat is null, its side is the answer for an unknown id, although that id has no
    // index yet.
    EXPECT_EQ(state.FindOwnerOfPlayerId("b"), Owner::Player1);
    EXPECT_EQ(state.GetPlayerIdx("b"), -1);

    // An empty id keeps strangers from moving, but not from being seated.
    state.players[1] = std::make_shared<Player>(Player{""});
    EXPECT_THAT([&] { state.FindOwnerOfPlayerId("b"); }, ThrowsMessage<std::runtime_error>("invalid player b"));
    state.TryToAddPlayer("b");
    // Adding someone already seated changes nothing. "A" fails further down because ids differ by
    // case and both seats are taken.
    state.TryToAddPlayer("b");
    EXPECT_EQ(*state.players[1], (Player{"b", "???"}));
    EXPECT_EQ(state.activePlayer, state.players[0]);
    EXPECT_THAT([&] { state.TryToAddPlayer("A"); }, ThrowsMessage<std::runtime_error>("no empty slot found"));
}

TEST(GameState, ACounterOutOfBoundsIsLoggedAndStands) {
    LogCapture log;
    GameState state(1, 1, 0);
    state.ChangeExtraMoves(0, 1);
    // The limit is 1 here, so this second increase logs an error and the counter still goes to 2.
    state.ChangeExtraMoves(0, 1);
    state.ChangeExtraMoves(1, -1);
    state.ChangeExtraMoves(2, 1);

    EXPECT_EQ(state.GetExtraMoves(0).ToString(), "<2,1>");
    EXPECT_EQ(state.GetExtraMoves(1).ToString(), "<-1,1>");
    EXPECT_EQ(state.GetExtraMoves(2).ToString(), "<0,0>");
    EXPECT_THAT(log.Take(Engine::LogType::Error),
                ElementsAre("cannot increase extra moves over the limit", "cannot reduce extra moves to less than zero",
                            "playerIdx unknown"));
}

TEST(GameState, EqualityLooksAtTheMoverTheCountersAndThePiecesInPlay) {
    GameState base = Position("1122");
    base.pieces[3].isOutOfGame = true;
    const auto staysEqual = [&](auto change) {
        GameState changed = base.ShallowCopy();
        change(changed);
        // The number differs even where the states count as equal, so it can't replace AreEqual.
        EXPECT_NE(changed.ToLong(), base.ToLong());
        EXPECT_EQ(GameState::AreEqual(base, changed), GameState::AreEqual(changed, base));
        return GameState::AreEqual(base, changed);
    };

    EXPECT_TRUE(staysEqual([](GameState& s) { s.pieces[3].pos = {-1, 0}; }));
    EXPECT_TRUE(staysEqual([](GameState& s) { std::swap(s.pieces[0], s.pieces[2]); }));
    EXPECT_FALSE(staysEqual([](GameState& s) { s.activePlayer = s.players[1]; }));
    EXPECT_FALSE(staysEqual([](GameState& s) { s.extraMoves = {1, 0}; }));
    EXPECT_FALSE(staysEqual([](GameState& s) { s.extraMoves = {0, 1}; }));
    EXPECT_FALSE(staysEqual([](GameState& s) { s.pieces[0].isOutOfGame = true; }));
}
