/*
 * Tests the move picker and the position scoring behind it on small boards written as strings. The
 * rows run from the highest y down to 0; 1 and 2 are pieces of the first and second player, 3 and
 * 4 their finish squares, and 5 is a piece of the first player on its own finish. Score checks the
 * number given to a position, Picks the moves that a style arrives at over repeated tries. The
 * later tests cover boards without a move, extreme coordinates and two games played at once.
 */
#include "rules/VornAi.h"

#include "kit/QxRandomHelper.h"
#include "rules/Positions.h"

#include <gmock/gmock.h>

#include <climits>
#include <thread>

using namespace VornCore;
using enum AIType;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr std::array Styles{Sprinter, AgressiveSprinter, DefensiveSprinter, AgDefSprinter};

/// Every move that the style picks in many tries.
std::vector<Move> Picks(const GameState& state, AIType type) {
    // A fixed seed repeats the same draws from run to run, so tests with several equally good
    // moves have a stable result.
    QxRandomHelper::Seed(1);
    std::vector<Move> picks;
    for (int i = 0; i < 60; ++i) {
        const auto turn = VornAi::PickBestTurn(Driving(state), type);
        if (turn && std::ranges::count(picks, turn->AsMove()) == 0) {
            picks.push_back(turn->AsMove());
        }
    }
    return picks;
}

std::int64_t Score(const std::string& map) {
    return VornAi::EvaluateState(Position(map)).score;
}

} // namespace

TEST(VornAi, APieceIsWorthItsProgressAndItsFriends) {
    // The expected worths fit (7 - d) * (7 - d) + 1 for a distance d to the finish: 50, 37, 26 and
    // 17 for 0 to 3. This piece is two rows below its finish, hence 5 * 5 + 1.
    EXPECT_EQ(Score("0003000 0000000 0001000 0000000 0000000 0000000"), 26);
    EXPECT_EQ(Score("0003000 0000000 1000001 0000000 0000000 0001000"), 0) << "on the rim";
    EXPECT_EQ(Score("5000000 0000000"), 50) << "on its own finish square";
    EXPECT_EQ(Score("6000000 0000000"), 0) << "on the other side's";
    // The value equals the same formula at d = -1, which is 8 * 8 + 1.
    EXPECT_EQ(Score("0000000 0001000 0000000"), 65) << "without finish squares";

    const GameState crowd = Position("10100 01101 11121 01100 00100");
    // Friends count along unbroken lines: two each to the west, north, south and northwest, one to
    // the southwest. The friend on (4, 2) adds nothing, because the enemy on (3, 2) stands
    // between.
    EXPECT_EQ(VornAi::CalcNumberOfFriendlyConnectingPieces(crowd, {Owner::Player0, {2, 2}}), 2 + 2 + 2 + 2 + 1);
    EXPECT_EQ(Score("0003000 0001000 0001000 0000000"), 37 + 26 + 2);
}

TEST(VornAi, EachSideIsMeasuredToItsOwnFinish) {
    GameState state = Position("0003000 0001000 0002000 0000000 0000000 0004000");
    // The first player is 1 step from its finish (37) and the second 3 steps from its own (17),
    // which leaves 20.
    EXPECT_EQ(VornAi::EvaluateState(state).debug, "20");
    EXPECT_EQ(VornAi::EvaluateState(state, TurnOf("a", {3, 4}, North)).score, 50 - 17);

    state.activePlayer = state.players[1];
    EXPECT_EQ(VornAi::EvaluateState(state).score, 17 - 37);
    EXPECT_EQ(VornAi::CalcDistToClosestGoalField(state, {3, 1}), 1);
    EXPECT_EQ(VornAi::CalcDistToClosestGoalFieldOpponent(state, {3, 1}), 4);
}

TEST(VornAi, StylesDifferInWhatTheyPutFirst) {
    // The piece on (0, 5) can reach a finish square, the pair on row 2 can shove a piece out, and the piece on (1, 0)
    // is about to be shoved out.
    const GameState state = Position("3000003 1000000 0000000 0000000 0200112 0200000 0100004");
    const Move sprint{{0, 5}, North};
    const Move attack{{4, 2}, East};
    // The second value is a direction, so the piece goes to (2, 1) and leaves the column in which
    // the enemies on (1, 2) and (1, 1) could push it off.
    const Move rescue{{1, 0}, {1, 1}};

    EXPECT_THAT(Picks(state, Sprinter), ElementsAre(sprint));
    EXPECT_THAT(Picks(state, AgressiveSprinter), ElementsAre(attack));
    EXPECT_THAT(Picks(state, DefensiveSprinter), ElementsAre(rescue));
    EXPECT_THAT(Picks(state, AgDefSprinter), ElementsAre(attack));

    GameState noAttack = state;
    // The enemy leaves the row of the attacking pair, so the shove has no target and each style
    // falls back to its next aim.
    noAttack.ApplyMove({{6, 2}, North});
    EXPECT_THAT(Picks(noAttack, AgressiveSprinter), ElementsAre(sprint));
    EXPECT_THAT(Picks(noAttack, AgDefSprinter), ElementsAre(rescue));

    GameState alone = state;
    alone.players[1] = nullptr;
    EXPECT_THAT(Picks(alone, AgDefSprinter), ElementsAre(sprint));
}

TEST(VornAi, ARescueMustLoseNothing) {
    // The threatened piece on (1, 0) can only jump off the board, or step east into another shove.
    const GameState state = Position("3000003 1000000 0000000 0000000 0220000 9220000 9100014");
    GameState passed = state;
    passed.activePlayer = passed.players[1];
    EXPECT_TRUE(VornAi::EvaluateStateForVornOutLater(passed, TurnOf("a", {1, 0}, East), passed.players[1]));
    // Going south takes the piece off at once, so nothing is left to be shoved out later; the next
    // check reports the immediate loss.
    EXPECT_FALSE(VornAi::EvaluateStateForVornOutLater(passed, TurnOf("a", {1, 0}, South), passed.players[1]));
    EXPECT_TRUE(VornAi::EvaluateStateForVornOut(passed, TurnOf("a", {1, 0}, South)));

    EXPECT_THAT(Picks(state, DefensiveSprinter), ElementsAre(Move{{0, 5}, North}));
}

TEST(VornAi, EqualSprintsAreDrawnByLotButTheFirstOfEqualAttacksIsTaken) {
    // Both upper pieces are one step from a finish, and each pair on row 3 can shove out the enemy
    // at its edge.
    const GameState state = Position("3000003 1000001 0000000 2110112 0000000 0000000 0004000");
    EXPECT_THAT(Picks(state, Sprinter), UnorderedElementsAre(Move{{0, 5}, North}, Move{{6, 5}, North}));
    EXPECT_THAT(Picks(state, AgressiveSprinter), ElementsAre(Move{{2, 3}, West}));
}

TEST(VornAi, WithoutALegalMoveThereIsNoPick) {
    GameState nobodyActive = Position(Opening);
    nobodyActive.activePlayer = nullptr;
    Gameplay remote = Driving(Position(Opening));
    // Only the second player is local here, so no pick may be made for the side to move.
    remote.LocalPlayers = {remote.State.players[1]};

    for (const AIType type : Styles) {
        EXPECT_THAT(Picks(Position("9999934 9191922 9999900"), type), IsEmpty());
        EXPECT_THAT(Picks(Position("55224"), type), IsEmpty());
        EXPECT_THAT(Picks(nobodyActive, type), IsEmpty());
        EXPECT_FALSE(VornAi::PickBestTurn(remote, type));
    }
}

TEST(VornAi, PlaysOnHugeAndCrowdedBoards) {
    // Far enough from the finish that a piece's worth does not fit 32 bits.
    const std::string far(50'000, '0');
    // A distance of about 50,000 squared is some 2.5 billion, above the signed 32-bit limit of
    // about 2.147 billion.
    const GameState wide = Position("34" + far + "0000 00" + far + "1122 00" + far + "0000");
    const std::string fifty(50, '1');
    GameState crowded = Position("3" + fifty + "22 4" + fifty + "22");
    // Two pieces share a square and another lies at the limits of int, yet the pick must still be
    // a valid turn.
    crowded.pieces.push_back({Owner::Player1, crowded.pieces[0].pos});
    crowded.pieces.push_back({Owner::Player0, {INT_MAX, INT_MIN}});

    for (const GameState& state : {wide, crowded}) {
        const Gameplay gameplay = Driving(state);
        EXPECT_TRUE(gameplay.IsValidTurn(VornAi::PickBestTurn(gameplay, AgDefSprinter).value()));
    }
}

TEST(VornAi, ThreadsPlaySideBySide) {
    const auto play = [] {
        Gameplay gameplay = Driving(Position(Opening));
        for (int i = 0; i < 10; ++i) {
            const Turn turn = VornAi::PickBestTurn(gameplay, AgDefSprinter).value();
            EXPECT_TRUE(gameplay.IsValidTurn(turn));
            gameplay.ApplyTurn(turn, false);
            EXPECT_TRUE(GameState::AreEqual(gameplay.State, GameState::FromJson(GameState::ToJson(gameplay.State))));
        }
    };
    // The jthread joins when it goes out of scope, so this game runs beside the one below and is
    // over before the test ends.
    const std::jthread other(play);
    play();
}
