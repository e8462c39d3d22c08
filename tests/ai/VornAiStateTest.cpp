/*
 * Tests the adapter that turns the game's positions into integer codes and into nodes for the tree
 * search. Small positions built with Code pin down single points: the order of children, the
 * winner, the refusal of bad codes and the result of a playout. MovesOfChildren reads the moves
 * back out of a node's children by comparing positions. The random games then walk down the tree
 * and, at each node, hold winner and children to what the rules give for the decoded position.
 */
#include "ai/VornAiState.h"

#include "PositionCode.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "rules/Gameplay.h"
#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"

#include <gmock/gmock.h>

#include <chrono>
#include <random>
#include <ranges>
#include <thread>

using namespace VornAiCodes;
using testing::ElementsAre;
using VornCore::FieldType;
using VornCore::GameState;
using VornCore::Owner;

namespace {

struct MoveText {
    Vector2i pos;
    Vector2i dir;
    bool operator==(const MoveText&) const = default;
};

// Expects a root at depth 0, since each child is checked to be at depth 1.
std::vector<MoveText> MovesOfChildren(VornAiState& node) {
    const GameState before = Model2GameState(node.sideToMove(), node.stateRep);
    std::vector<MoveText> moves;
    for (const auto& child : node.generateChildren()) {
        EXPECT_EQ(child->playerIndex, node.sideToMove());
        EXPECT_EQ(child->depth, 1);
        // A child's playerIndex is the seat that made the move, so the other seat, 1 -
        // playerIndex, is to move in its position.
        const auto turn = CalculateTurnDiff(Model2GameState(1 - child->playerIndex, child->stateRep), before);
        EXPECT_TRUE(turn.has_value());
        // An unrecognised turn goes in as a zero move, so the list keeps its length and no empty
        // optional is read.
        moves.push_back(turn ? MoveText{turn->pos, turn->dir} : MoveText{});
    }
    return moves;
}

} // namespace

TEST(VornAiState, PositionsAreMovedOntoTheFixedBoard) {
    const MapText map = SOFields::Load().Fields.front();
    const GameState loaded = VornCore::LoadPlayfield(map.name, map.text);
    const std::vector<int> code = GameState2Model(loaded);
    // Two leading entries and 7 * 7 = 49 squares.
    ASSERT_EQ(code.size(), 51u);
    const GameState state = Model2GameState(0, code);

    std::vector<Vector2i> finish0;
    std::vector<Vector2i> finish1;
    for (const VornCore::Field& square : state.Squares()) {
        EXPECT_NE(square.type, FieldType::Empty);
        if (square.type == FieldType::FinishPlayer0) {
            finish0.push_back(square.pos);
        } else if (square.type == FieldType::FinishPlayer1) {
            finish1.push_back(square.pos);
        }
    }
    EXPECT_THAT(finish0, ElementsAre(Vector2i{0, 6}, Vector2i{6, 6}));
    EXPECT_THAT(finish1, ElementsAre(Vector2i{0, 0}, Vector2i{6, 0}));
    EXPECT_EQ(state.pieces.size(), 20u);
    // A seat has ten pieces in a decoded state, counting those in the game together with those out
    // of it.
    EXPECT_EQ(state.CountPieces(Owner::Player0, false) + state.CountPieces(Owner::Player0, true), 10);
    EXPECT_EQ(state.activePlayer, state.players[0]);
    // Encoding the decoded state again must give the same code, so nothing is lost on the way.
    EXPECT_EQ(GameState2Model(state), code);
    // The first pieces are those in the game, column by column.
    EXPECT_EQ(state.pieces[0].pos, (Vector2i{1, 0}));
    // Since y stays below 7, the key x * 7 + y orders by column first: (0, 6) gives 6 and (1, 0)
    // gives 7. Pieces out of the game come after these and are not held to the order.
    EXPECT_TRUE(std::ranges::is_sorted(state.pieces | std::views::take(state.CountPieces(Owner::Player0, false) +
                                                                       state.CountPieces(Owner::Player1, false)),
                                       {}, [](const VornCore::Piece& piece) { return piece.pos.x * 7 + piece.pos.y; }));
}

TEST(VornAiState, ChildrenComeByPieceColumnByColumnThenByDirection) {
    // Seat 0 to move: a piece on the left edge, which may not step off it, and one alone in the middle.
    VornAiState root(1, nullptr, 0, Code({{3, 3}, {0, 3}}, {{5, 1}, {6, 3}}));
    // (0, 3) comes first although it was given second, because its column is lower. It has five
    // moves, as the three directions with x = -1 would leave the board, and (3, 3) has all eight.
    EXPECT_THAT(MovesOfChildren(root),
                ElementsAre(MoveText{{0, 3}, {1, 0}}, MoveText{{0, 3}, {0, 1}}, MoveText{{0, 3}, {1, 1}},
                            MoveText{{0, 3}, {0, -1}}, MoveText{{0, 3}, {1, -1}}, MoveText{{3, 3}, {-1, 0}},
                            MoveText{{3, 3}, {1, 0}}, MoveText{{3, 3}, {-1, 1}}, MoveText{{3, 3}, {0, 1}},
                            MoveText{{3, 3}, {1, 1}}, MoveText{{3, 3}, {-1, -1}}, MoveText{{3, 3}, {0, -1}},
                            MoveText{{3, 3}, {1, -1}}));
}

TEST(VornAiState, TheWinnerIsTheSideThatCoversItsCornersOrOutlastsTheOther) {
    // Both seats have two pieces and neither covers its corners, so the game is still open.
    EXPECT_EQ(VornAiState(0, nullptr, 0, Code({{3, 3}, {0, 3}}, {{5, 1}, {6, 3}})).getWinner(), -1);
    EXPECT_EQ(VornAiState(0, nullptr, 0, Code({{0, 6}, {6, 6}}, {{5, 1}, {6, 3}})).getWinner(), 0);
    // One piece left is enough to lose, though seat 0 covers no corner here.
    EXPECT_EQ(VornAiState(0, nullptr, 0, Code({{3, 3}, {0, 3}}, {{5, 1}})).getWinner(), 0);
    EXPECT_EQ(VornAiState(1, nullptr, 0, Code({{3, 3}}, {{0, 0}, {6, 0}})).getWinner(), 1);
    // A won position gets no children, so the search cannot play on past the end.
    VornAiState decided(0, nullptr, 0, Code({{3, 3}}, {{0, 0}, {6, 0}}));
    EXPECT_TRUE(decided.generateChildren().empty());
}

TEST(VornAiState, ThePlainSearchShovesTheLastButOnePieceOff) {
    // Seat 0 to move: the line from (4, 3) shoves the piece on (6, 3) off the board, and seat 1 is down to one.
    VornAiState root(1, nullptr, 0, Code({{4, 3}, {5, 3}, {1, 1}}, {{6, 3}, {2, 5}}));
    Tarrow::MCTSSimpleAgent agent(200, 1.45, 64, 0.5);
    agent.run(&root);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The search may still be running when run returns, so the test polls for its end. After 60
    // seconds it gives up, and the assertion below fails instead of the test waiting forever.
    while (!agent.done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(agent.done);
    ASSERT_NE(agent.next, nullptr);
    EXPECT_EQ(agent.next->getWinner(), 0);
    // No square gained a piece, so the move is found by trying each direction.
    const auto turn = CalculateTurnDiff(Model2GameState(1, agent.next->stateRep), Model2GameState(0, root.stateRep));
    ASSERT_TRUE(turn.has_value());
    EXPECT_EQ(turn->pos, (Vector2i{4, 3}));
    EXPECT_EQ(turn->dir, (Vector2i{1, 0}));
}

TEST(VornAiState, ACodeOfAnotherLengthOrWithTooManyPiecesIsRefused) {
    EXPECT_THROW(Model2GameState(0, std::vector<int>(50, 0)), std::invalid_argument);
    // The length is right, but 49 pieces for seat 0 are more than the ten that a seat has.
    std::vector<int> crowded(51, 1);
    crowded[0] = crowded[1] = 0;
    EXPECT_THROW(Model2GameState(0, crowded), std::invalid_argument);
}

TEST(VornAiState, AgreesWithTheRulesThroughoutRandomGames) {
    const MapText map = SOFields::Load().Fields.front();
    const std::vector<int> start = GameState2Model(VornCore::LoadPlayfield(map.name, map.text));
    std::mt19937 random(5);
    int decided = 0;
    for (int game = 0; game < 12; ++game) {
        auto root = std::make_unique<VornAiState>(1, nullptr, 0, start);
        for (VornAiState* node = root.get(); node != nullptr;) {
            // The rules, step by step: try every piece of the side to move in every direction on a decoded state.
            const GameState state = Model2GameState(node->sideToMove(), node->stateRep);
            const VornCore::Outcome outcome = VornCore::Gameplay::CalculateOutcome(state);
            // The rules name the winner as a player, the node as a seat: -1 while the game is
            // open, 0 for the first player, 1 for the other.
            const int winner = !outcome.isFinished ? -1 : outcome.winner == state.players[0] ? 0 : 1;
            ASSERT_EQ(node->getWinner(), winner);
            std::vector<std::vector<int>> expected;
            for (const VornCore::Piece& piece : state.pieces) {
                // With a winner, every piece is skipped and `expected` stays empty, which matches
                // a node without children.
                if (winner >= 0 || piece.isOutOfGame || piece.owner != state.GetActivePlayerOwner()) {
                    continue;
                }
                for (const Vector2i dir : dirs) {
                    const auto turn = VornCore::Turn::Create(state.activePlayer, piece.pos, dir, false);
                    // Asked before the rules are, so that a step off the edge is left out whatever
                    // they would say to it.
                    if (state.IsOnBoard(piece.pos + dir) &&
                        VornCore::Gameplay::IsValidTurn(state, turn, std::nullopt)) {
                        // The turn goes onto a copy, because the loops go on reading `state` for
                        // the other directions and pieces.
                        GameState after = state.ShallowCopy();
                        after.ApplyTurn(turn);
                        expected.push_back(GameState2Model(after));
                    }
                }
            }
            std::vector<std::vector<int>> children;
            for (const auto& child : node->generateChildren()) {
                children.push_back(child->stateRep);
            }
            // Compared as lists, so the order counts as well: pieces as the decoded state holds
            // them, then directions in the order of `dirs`.
            ASSERT_EQ(children, expected);
            decided += winner >= 0;
            // Goes down to a random child, which its parent owns. A game without a winner ends at
            // depth 1000.
            node = children.empty() || node->depth == 1000
                       ? nullptr
                       : static_cast<VornAiState*>(node->children[random() % children.size()].get());
        }
    }
    // Without a decided game, the branch for won positions would have gone untested.
    EXPECT_GT(decided, 0);
}

TEST(VornAiState, APlayoutGivesTheWinnerOrWhatThePositionIsWorthToTheNodesMover) {
    Tarrow::RandomGenerator random;
    random.Seed(1);
    // Seat 0 stands a step from each of its corners, seat 1 far from its own.
    const std::vector<int> ahead = Code({{0, 5}, {6, 5}, {3, 3}}, {{2, 3}, {4, 3}, {3, 1}});
    // With a limit of 0 moves the playout stops where it starts, so it has no winner and reports
    // the estimate instead.
    const std::optional<Tarrow::Playout> still = VornAiState(0, nullptr, 0, ahead).playout(random, 0);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->winner, -1);
    EXPECT_EQ(still->moves, 0);
    EXPECT_GT(still->estimate, 0.5);
    // The same position seen from the other seat: the two estimates add up to 1.
    EXPECT_NEAR(VornAiState(1, nullptr, 0, ahead).playout(random, 0)->estimate, 1 - still->estimate, 1e-12);

    // With room enough, random moves from a sparse board end the game, and the playout says who won.
    const std::vector<int> decided = Code({{0, 6}, {5, 6}}, {{6, 0}, {3, 3}});
    // Not won at the start, despite the name: seat 0 covers (0, 6), but its other piece is on (5,
    // 6), a step short of (6, 6). At least one move has to be played.
    const std::optional<Tarrow::Playout> played = VornAiState(0, nullptr, 0, decided).playout(random, 1000);
    ASSERT_TRUE(played.has_value());
    EXPECT_GE(played->winner, 0);
    EXPECT_GT(played->moves, 0);
}
