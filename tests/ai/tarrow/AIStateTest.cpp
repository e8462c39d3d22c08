/*
 * Tests the bookkeeping of the search tree without any game behind it. Chain builds a single line
 * of nodes, and Credits reads wins, losses and games along it from the root down, so one
 * comparison shows how far a result has travelled. The other tests cover the sort by score and the
 * destruction of a very deep tree.
 */
#include "ai/tarrow/AIState.h"

#include <gmock/gmock.h>

using Tarrow::AIState;
using testing::ElementsAre;

namespace {

/// A node of no game, for the tree's own operations.
class Bare : public AIState {
public:
    Bare(int pIndex, AIState* parent, int depth) : AIState(pIndex, parent, depth) {}
    explicit Bare(double score) { stateScore = score; }

    Children& generateChildren() override { return children; }
    int getWinner() override { return -1; }
};

/// A chain of `length` nodes below a root; returns the deepest.
AIState* Chain(AIState& root, int length) {
    AIState* node = &root;
    for (int depth = 1; depth <= length; ++depth) {
        // The parent owns the new node, which points back to it. The player index alternates,
        // starting with 1 below the root.
        node->children.push_back(std::make_unique<Bare>(depth % 2, node, depth));
        node = node->children.back().get();
    }
    return node;
}

struct Credit {
    double wins;
    int losses;
    int games;
    bool operator==(const Credit&) const = default;
};

std::vector<Credit> Credits(AIState& root) {
    std::vector<Credit> credits;
    for (AIState* node = &root;; node = node->children.front().get()) {
        credits.push_back({node->wins, node->losses, node->totGames});
        if (node->children.empty()) {
            return credits;
        }
    }
}

} // namespace

TEST(AIState, CreditsAlternateUpToTheRootAndDrawsDoNot) {
    Bare root(0, nullptr, 0);
    AIState* deepest = Chain(root, 3);
    deepest->addLoss();
    EXPECT_THAT(Credits(root), ElementsAre(Credit{1, 0, 1}, Credit{0, 1, 1}, Credit{1, 0, 1}, Credit{0, 1, 1}));

    // Starts one above the deepest node, which keeps its single game. The three nodes from there
    // to the root each gain 0.5 and a game.
    deepest->parent->addDraw(0.5);
    EXPECT_THAT(Credits(root), ElementsAre(Credit{1.5, 0, 2}, Credit{0.5, 1, 2}, Credit{1.5, 0, 2}, Credit{0, 1, 1}));

    // Results travel upwards only, so a win at the root leaves the nodes below as they were.
    root.addWin();
    EXPECT_THAT(Credits(root), ElementsAre(Credit{2.5, 0, 3}, Credit{0.5, 1, 2}, Credit{1.5, 0, 2}, Credit{0, 1, 1}));

    // An estimate is worth its value to the node, and the rest to its parent.
    deepest->addValue(0.25);
    // From the deepest node up, the wins grow by 0.25, 0.75, 0.25 and 0.75. Each node gains a
    // game, and no loss is counted.
    EXPECT_THAT(Credits(root),
                ElementsAre(Credit{3.25, 0, 4}, Credit{0.75, 1, 3}, Credit{2.25, 0, 3}, Credit{0.25, 1, 2}));
}

TEST(AIState, MergeSortIsAscendingAndReversesEqualScores) {
    Bare p(0.5), q(0.5), r(0.5);
    const std::vector<AIState*> equal{&p, &q, &r};
    EXPECT_THAT(AIState::mergeSort(equal), ElementsAre(&r, &q, &p));
    // The sort returns a new list and leaves its input in order.
    EXPECT_THAT(equal, ElementsAre(&p, &q, &r));

    Bare a(0.3), b(0.9), c(0.1), d(0.9);
    // `b` and `d` tie at 0.9, and `d`, given later, comes out first.
    EXPECT_THAT(AIState::mergeSort({&a, &b, &c, &d}), ElementsAre(&c, &a, &d, &b));
    EXPECT_THAT(AIState::mergeSort({&a}), ElementsAre(&a));
    EXPECT_TRUE(AIState::mergeSort({}).empty());
}

TEST(AIState, ADeepTreeIsDestroyedWithoutExhaustingTheStack) {
    auto root = std::make_unique<Bare>(0, nullptr, 0);
    // If each node's destructor destroyed its child from within, the calls would nest two million
    // deep.
    Chain(*root, 2'000'000);
    root.reset();
}
