/*
 * Pins down which moves are legal, what they do to the board and the extra-move counters, and when
 * a match is over. The rules are reached in several ways, by testing a single turn, by listing all
 * moves and by applying a turn, and the tests hold these against each other so that they can't
 * drift apart. Most boards put the row of interest at y 0, below a fixed top row that keeps the
 * match running.
 */
#include "rules/Positions.h"
#include "rules/VornAi.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <climits>

using namespace VornCore;
using Engine::LogType;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

/// The row at the bottom of a board whose top row keeps the match from being over.
GameState WithBottomRow(const std::string& row) {
    // The count is unsigned, so a row of more than 7 characters would wrap round to a huge number.
    const auto padded = [](std::string text) { return text.append(7 - text.size(), '0'); };
    // The top row gives each side two pieces and leaves both goals open; a side down to one piece,
    // or a filled goal, would finish the match.
    return Position("1122034 0000000 " + padded(row));
}

std::string BottomRow(const GameState& state, int width) {
    std::string row;
    for (int x = 0; x < width; ++x) {
        const Piece* piece = state.GetPieceAt({x, 0});
        row += piece == nullptr ? '.' : piece->owner == Owner::Player0 ? '1' : '2';
    }
    return row;
}

// Plays each move on a copy and recurses. The last level needs no play, as the size of the list is
// its count. A length below 1 would miss that end.
long CountSequences(const GameState& state, int length) {
    const MoveList moves = Gameplay::ListMoves(state, {}, state.activePlayer);
    if (length == 1) {
        return std::ssize(moves);
    }
    long count = 0;
    for (const Move move : moves) {
        GameState next = state;
        next.ApplyMove(move);
        // ApplyMove leaves the active player as it was, so the turn is passed on by hand.
        next.activePlayer = state.players[GameState::GetPlayerIdx(state.GetInActivePlayerOwner())];
        count += CountSequences(next, length - 1);
    }
    return count;
}

} // namespace

TEST(MoveRules, TheNumbersOfOpeningSequencesAreKnown) {
    EXPECT_EQ(CountSequences(Position(Opening), 1), 80);
    // There are 80 replies to each of the 80 first moves. The third move offers fewer on average,
    // since 80 times 6400 would be 512000.
    EXPECT_EQ(CountSequences(Position(Opening), 2), 6400);
    EXPECT_EQ(CountSequences(Position(Opening), 3), 494080);
}

TEST(MoveRules, ALineMovesWhenItsRunsShrinkAndNothingBlocksIt) {
    // The piece at (0,0) moves east and pushes what touches it. "1112210" has runs of 3, 2 and 1,
    // each shorter than the one behind, and moves; "1112211" has 3, 2 and 2 and doesn't.
    const struct {
        std::string Before;
        /// Empty for an illegal move.
        std::string After;
        // The extra move goes to the side whose piece is lost: in "1111222" the last 2 leaves the
        // board, giving {0, 1}, and in "1x" the mover itself falls, giving {1, 0}.
        std::array<int, 2> ExtraMoves{};
    } cases[] = {
        {"102", ".12"},
        {"19", ""},
        {"12", ""},
        {"1120", ".112"},
        {"1122", ""},
        {"1121", ""},
        {"1112210", ".111221"},
        {"1112211", ""},
        {"1129", ""},
        {"112x1", ".11.1", {0, 1}},
        {"1111222", ".111122", {0, 1}},
        {"1111111", ".111111", {1, 0}},
        {"1x", "..", {1, 0}},
    };
    for (const auto& [before, after, extraMoves] : cases) {
        SCOPED_TRACE(before);
        GameState state = WithBottomRow(before);
        const Turn turn = TurnOf("a", {0, 0}, East);
        const bool isLegal = !after.empty();

        EXPECT_EQ(Gameplay::IsValidTurn(state, turn, {}), isLegal);
        EXPECT_EQ(std::ranges::count(Gameplay::ListMoves(state, {}, turn.player), turn.AsMove()), isLegal);
        if (isLegal) {
            state.ApplyTurn(turn);
            EXPECT_EQ(BottomRow(state, static_cast<int>(after.size())), after);
            EXPECT_EQ(state.extraMoves, extraMoves);
        }
    }
}

TEST(MoveRules, TheListAnswersAsTheTestOfEachTurnOnAnyBoard) {
    const auto listsAsTested = [](const GameState& state) {
        const std::vector<Turn> turns = VornAi::EnumPossibleTurns(state, {}, state.activePlayer).ToVector();
        return std::ranges::equal(Gameplay::ListMoves(state, {}, state.activePlayer), turns, {}, {}, &Turn::AsMove);
    };

    GameState state = WithBottomRow("1102");
    EXPECT_THAT(Gameplay::ListMoves(state, {}, state.activePlayer), Contains(Move{{1, 0}, East}));
    // The moves were already listed once before this change, and the next list must still follow
    // it.
    state.SetField(2, 0, FieldType::Blocker);
    EXPECT_THAT(Gameplay::ListMoves(state, {}, state.activePlayer), Not(Contains(Move{{1, 0}, East})));
    EXPECT_TRUE(listsAsTested(state));

    // Two pieces on one square, of one side and of both.
    for (const Piece extra : {Piece{Owner::Player0, {1, 0}}, Piece{Owner::Player1, {0, 0}}}) {
        state.pieces.push_back(extra);
        EXPECT_TRUE(listsAsTested(state)) << extra.ToString();
    }
}

TEST(MoveRules, OnlyTheEightUnitStepsAreDirections) {
    GameState state = WithBottomRow("1201");
    EXPECT_THAT(Gameplay::PiecesInDir(state, {1, 0}, West).ToVector(),
                ElementsAre(Piece{Owner::Player1, {1, 0}}, Piece{Owner::Player0, {0, 0}}));

    // (3,0) points straight at the piece on x 3 but is no unit step. Applying such a turn, even
    // unchecked, must leave the board as it was.
    for (const Vector2i dir : {Vector2i{0, 0}, {3, 0}, {2, 1}, {INT_MIN, INT_MAX}}) {
        EXPECT_FALSE(Gameplay::IsValidTurn(state, TurnOf("a", {0, 0}, dir), {}));
        EXPECT_THAT(Gameplay::PiecesInDir(state, {0, 0}, dir).ToVector(), IsEmpty());
        state.ApplyTurn(TurnOf("a", {0, 0}, dir));
        EXPECT_EQ(BottomRow(state, 4), "12.1");
    }
}

TEST(MoveRules, AnExtraMoveIsSpentBeforeAnotherIsEarnedUpToTheLimit) {
    using Counters = std::optional<std::array<int, 2>>;
    const auto afterTurn = [](Counters held, Vector2i dir, bool isExtra, int limit = 1) {
        GameState state = WithBottomRow("1");
        state.extraMoves = held;
        state.extraMoveLimit = limit;
        state.ApplyTurn(TurnOf("a", {0, 0}, dir, isExtra));
        return *state.extraMoves;
    };

    EXPECT_THAT(afterTurn({{1, 1}}, East, true), ElementsAre(0, 1));
    // The piece leaves the board on an extra move: 1 goes down to 0 and back to 1. Earning first
    // would stop at the limit, and spending would then leave 0.
    EXPECT_THAT(afterTurn({{1, 0}}, West, true), ElementsAre(1, 0));
    EXPECT_THAT(afterTurn({{1, 0}}, West, false), ElementsAre(1, 0));
    EXPECT_THAT(afterTurn(std::nullopt, West, false), ElementsAre(1, 0));
    // At the limit nothing is added, so INT_MAX can't overflow.
    EXPECT_THAT(afterTurn({{INT_MAX, 0}}, West, false, INT_MAX), ElementsAre(INT_MAX, 0));
    EXPECT_THROW(WithBottomRow("1").ApplyTurn(TurnOf("stranger", {0, 0}, East, true)), std::runtime_error);
}

TEST(MoveRules, ARefusalGivesItsReasonOnlyWhenAsked) {
    LogCapture log;
    GameState state = WithBottomRow("1x2");
    // Runs the test silently, then again with the reason asked for, and both must agree. The last
    // log line is the verdict, so a valid turn has to write one too.
    const auto verdict = [&](const Turn& turn, LocalPlayersView localPlayers = {}) {
        const bool isValid = Gameplay::IsValidTurn(state, turn, localPlayers);
        EXPECT_THAT(log.Take(LogType::Log), IsEmpty());
        EXPECT_EQ(Gameplay::IsValidTurn(state, turn, localPlayers, true), isValid);
        const std::string lastLine = log.Take(LogType::Log).back();
        return isValid ? "valid: " + lastLine : lastLine;
    };

    EXPECT_EQ(verdict(TurnOf("a", {0, 0}, North), state.players),
              "valid: turnOwner=Player0 playerId=a pos=0 / 0 activePlayer=[Player Id=a Name=???]");
    EXPECT_EQ(verdict(TurnOf("a", {0, 0}, North), std::span(state.players).last(1)), "active player is not local");
    // A view of no players refuses the turn, whereas the default view skips the question.
    EXPECT_EQ(verdict(TurnOf("a", {0, 0}, North), std::span(state.players).last(0)), "active player is not local");
    EXPECT_EQ(verdict(TurnOf("b", {2, 0}, North)), "player is not the active player");
    EXPECT_EQ(verdict(TurnOf("b", {2, 0}, North, true)), "player has no extra moves");
    EXPECT_EQ(verdict(TurnOf("a", {2, 0}, North)), "invalid piece owner -> Player1");
    EXPECT_FALSE(Gameplay::IsValidTurn(state, Turn{.dir = North}, {}));
    EXPECT_THROW(verdict(TurnOf("stranger", {0, 0}, North)), std::runtime_error);

    // The piece falls into the hole at (1,0) and keeps that position, out of the game, while "a"
    // stays active.
    state.ApplyMove({{0, 0}, East});
    EXPECT_EQ(verdict(TurnOf("a", {1, 0}, North)), "invalid piece");

    // Without goal squares a match is finished at once, as there is no goal left to fill.
    state = Position("1122");
    EXPECT_EQ(verdict(TurnOf("a", {0, 0}, North)), "game is already finished");
}

TEST(MoveRules, OneMayMoveOutOfTurnWithAnExtraMoveOrWhileNobodyIsActive) {
    GameState state = WithBottomRow("2");
    state.extraMoves = {0, 1};
    EXPECT_TRUE(Gameplay::IsValidTurn(state, TurnOf("b", {0, 0}, East, true), {}));

    state.activePlayer = nullptr;
    state.players[1] = nullptr;
    // The newcomer is taken as the owner of the empty second seat, and so of the 2 on the board.
    // The extra turn after this is refused, although the counter of that seat is 1.
    EXPECT_TRUE(Gameplay::IsValidTurn(state, TurnOf("newcomer", {0, 0}, East), {}));
    EXPECT_FALSE(Gameplay::IsValidTurn(state, TurnOf("newcomer", {0, 0}, East, true), {}));
}

TEST(MoveRules, TheOutcomeFavoursTheSecondSeatAndTheReasonOne) {
    // One goes before Goal: in "5224" the first side fills its goal with its single piece and
    // still loses. In "5182" both goals are filled and the second side wins. "531224" goes on
    // because one of its two goals is open.
    const std::tuple<const char*, int, WinReason> cases[] = {
        {"112234", -1, WinReason::Timeout}, {"531224", -1, WinReason::Timeout},  {"776611", -1, WinReason::Timeout},
        {"55224", 0, WinReason::Goal},      {"11288 30000", 1, WinReason::Goal}, {"5182", 1, WinReason::Goal},
        {"11224", 0, WinReason::Goal},      {"11234", 0, WinReason::One},        {"12234", 1, WinReason::One},
        {"5124", 0, WinReason::One},        {"5224", 1, WinReason::One},
    };
    for (const auto& [map, winningSeat, reason] : cases) {
        const GameState state = Position(map);
        const Outcome outcome = Gameplay::CalculateOutcome(state);
        EXPECT_EQ(outcome.isFinished, winningSeat >= 0) << map;
        EXPECT_EQ(state.GetPlayerIdx(outcome.winner), winningSeat) << map;
        EXPECT_EQ(outcome.winReason, reason) << map;
    }

    GameState lostOnTheFinish = Position("511224");
    // Two pieces of that side are left and none in play stands on its goal, so the match goes on.
    lostOnTheFinish.pieces[0].isOutOfGame = true;
    EXPECT_FALSE(Gameplay::CalculateOutcome(lostOnTheFinish).isFinished);
}
