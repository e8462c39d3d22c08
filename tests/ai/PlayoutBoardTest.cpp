/*
 * Checks PlayoutBoard against the adapter VornAiState: both must name the same winner and reach
 * the same positions at each step of twelve random games. Further tests check that random moves
 * are drawn evenly, and that the estimate is level at the opening and higher for the side ahead.
 * Opening supplies the start code, and After the boards one move on.
 */
#include "ai/PlayoutBoard.h"

#include "PositionCode.h"
#include "ai/VornAiState.h"
#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

using namespace VornAiCodes;

namespace {

std::vector<int> Opening() {
    const MapText map = SOFields::Load().Fields.front();
    return GameState2Model(VornCore::LoadPlayfield(map.name, map.text));
}

std::vector<PlayoutBoard> After(const PlayoutBoard& board, int seat) {
    PlayoutBoard::MoveList moves;
    std::vector<PlayoutBoard> boards;
    // Only the first `count` entries of the list are moves. Each is played on its own copy, so
    // `board` stays as it was.
    for (int i = 0, count = board.ListMoves(seat, moves); i < count; ++i) {
        boards.push_back(board);
        boards.back().Play(moves[static_cast<std::size_t>(i)]);
    }
    return boards;
}

} // namespace

TEST(PlayoutBoard, PlaysAsTheAdapterThroughoutRandomGames) {
    // The adapter's children are held to the rules themselves in the adapter's own test.
    std::mt19937 random(11);
    int decided = 0;
    for (int game = 0; game < 12; ++game) {
        // The first argument is the seat that moved last, so 1 leaves seat 0 to move.
        auto root = std::make_unique<VornAiState>(1, nullptr, 0, Opening());
        for (VornAiState* node = root.get(); node != nullptr;) {
            const PlayoutBoard board(node->stateRep);
            ASSERT_EQ(board.Winner(), node->getWinner());
            std::vector<PlayoutBoard> expected;
            for (const auto& child : node->generateChildren()) {
                expected.emplace_back(child->stateRep);
            }
            // A decided node has no children, so the board is not asked for moves there either.
            const std::vector<PlayoutBoard> played =
                board.Winner() < 0 ? After(board, node->sideToMove()) : std::vector<PlayoutBoard>{};
            ASSERT_EQ(played.size(), expected.size());
            // Only the positions have to agree, not the order in which the two sides list them.
            ASSERT_TRUE(std::ranges::is_permutation(played, expected));
            decided += board.Winner() >= 0;
            // The child drawn stays owned by its parent, so `root` keeps the whole path alive. A
            // game stops at depth 1000 if nobody has won by then.
            node = expected.empty() || node->depth == 1000
                       ? nullptr
                       : static_cast<VornAiState*>(node->children[random() % expected.size()].get());
        }
    }
    // Makes sure that the comparison has met won positions too.
    EXPECT_GT(decided, 0);
}

TEST(PlayoutBoard, DrawsEachLegalMoveAlike) {
    const PlayoutBoard board(Opening());
    PlayoutBoard::MoveList legal;
    const int count = board.ListMoves(0, legal);
    Tarrow::RandomGenerator random;
    random.Seed(3);
    constexpr int Draws = 200;
    std::vector<int> seen(static_cast<std::size_t>(count));
    for (int draw = 0; draw < Draws * count; ++draw) {
        const std::optional<PlayoutBoard::Move> move = board.RandomMove(0, random);
        ASSERT_TRUE(move.has_value());
        const auto found = std::ranges::find_if(legal.begin(), legal.begin() + count, [&](PlayoutBoard::Move other) {
            return other.square == move->square && other.dir == move->dir;
        });
        ASSERT_NE(found, legal.begin() + count);
        ++seen[static_cast<std::size_t>(found - legal.begin())];
    }
    for (const int times : seen) {
        // Each move is expected 200 times. The division is in integers, so the margin is 66 and
        // counts from 134 to 266 pass.
        EXPECT_NEAR(times, Draws, Draws / 3);
    }
}

TEST(PlayoutBoard, TheEstimateFavoursTheSideAheadInPiecesAndInTheRace) {
    const PlayoutBoard even(Opening());
    EXPECT_DOUBLE_EQ(even.Estimate(0), 0.5);
    // Seat 0 a piece up; then seat 0 one step from each of its corners, seat 1 far from its own.
    const PlayoutBoard up(Code({{1, 1}, {2, 1}, {3, 1}}, {{1, 5}, {2, 5}}));
    // Two pieces each, so only the race differs: seat 0 is one step from y = 6, seat 1 four steps
    // from y = 0.
    const PlayoutBoard ahead(Code({{0, 5}, {6, 5}}, {{0, 4}, {6, 4}}));
    for (const PlayoutBoard& board : {up, ahead}) {
        EXPECT_GT(board.Estimate(0), 0.55);
        EXPECT_DOUBLE_EQ(board.Estimate(0) + board.Estimate(1), 1);
    }
    // Without a move, there is none to draw.
    Tarrow::RandomGenerator random;
    EXPECT_FALSE(PlayoutBoard(Code({{1, 1}}, {})).RandomMove(1, random).has_value());
}
