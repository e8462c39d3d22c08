#include "NoughtsAndCrosses.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/MCTSWithLearning.h"
#include "ai/tarrow/MCTSWithPruning.h"
#include "ai/tarrow/MCTSWithSoftPruning.h"
#include "ai/tarrow/ModelBasedAgent.h"
#include "ai/tarrow/RandomAgent.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Tarrow;
using testing::ElementsAre;

namespace {

/// Waits for the worker of the last run to leave its search.
void AwaitEnd(AIAgent& agent) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (agent.isRunning && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(agent.isRunning) << "the search never ended";
}

/// The square the agent plays in the position, or -1 without an answer.
int Play(AIAgent& agent, std::string_view picture, int sideToMove) {
    const auto root = NoughtsAndCrosses::From(picture, sideToMove);
    agent.run(root.get());
    AwaitEnd(agent);
    const int square = agent.done && agent.next != nullptr ? root->squareOf(agent.next) : -1;
    agent.reset();
    return square;
}

struct Variant {
    const char* name;
    std::function<std::unique_ptr<AIAgent>()> make;
};

std::vector<Variant> SearchVariants() {
    // The networks are absent, so they score 0 and the pruning agent drops children by list order: nothing here
    // relies on their judgement.
    return {
        {"plain", [] { return std::make_unique<MCTSSimpleAgent>(3000, 1.45, 10, 0.5); }},
        {"learning", [] { return std::make_unique<MCTSWithLearning>(3000, 1.45, 10, nullptr, 0.2, 0.5); }},
        {"hard pruning", [] { return std::make_unique<MCTSWithPruning>(3000, 1.45, 10, nullptr, 0.2, 6, 0.5); }},
        {"soft pruning", [] { return std::make_unique<MCTSWithSoftPruning>(3000, 1.45, 10, nullptr, 0.2, 0.5); }},
    };
}

} // namespace

TEST(Agents, EachSearchTakesAWinInOneAndBlocksALossInOne) {
    for (const Variant& variant : SearchVariants()) {
        SCOPED_TRACE(variant.name);
        const auto agent = variant.make();
        agent->Seed(7);
        // Crosses win on the right of the top row, though noughts threaten the middle row.
        EXPECT_EQ(Play(*agent, "XX. OO. ...", 0), 2);
        // Noughts must fill the top right; nothing else stops the crosses.
        EXPECT_EQ(Play(*agent, "XX. .O. .XO", 1), 2);
    }
}

TEST(Agents, TheGreedyAndRandomAgentsAnswerFromTheChildren) {
    ModelBasedAgent greedy(std::make_shared<Model>());
    EXPECT_EQ(Play(greedy, "XX. OO. ...", 0), 2);
    // Every child scores 0, so the first is taken.
    EXPECT_EQ(Play(greedy, "X.. ... ...", 1), 1);

    RandomAgent random;
    random.Seed(3);
    const int square = Play(random, "XX. .O. .XO", 1);
    EXPECT_THAT((std::vector{2, 3, 5, 6}), testing::Contains(square));
    EXPECT_EQ(Play(random, "XXO OOX XOX", 0), -1);
}

TEST(Agents, ANullStateOrAPositionWithoutMovesAnswersNothing) {
    LogCapture log;
    MCTSSimpleAgent agent(10, 1.45, 10, 0.5);
    agent.run(nullptr);
    EXPECT_TRUE(agent.done);
    EXPECT_TRUE(agent.started);
    EXPECT_EQ(agent.next, nullptr);
    agent.reset();

    EXPECT_EQ(Play(agent, "XXO OOX XOX", 0), -1);
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("Tarrow: Error: Inital state for AI is null",
                                                                "Tarrow: Error: State supplied has no children."));
}

TEST(Agents, WithoutSimulationsTheLastChildIsChosen) {
    MCTSSimpleAgent agent(0, 1.45, 10, 0.5);
    EXPECT_EQ(Play(agent, "XX. .O. .XO", 1), 6);
}

namespace {

/// A root with three moves, worth 0.2, 0.8 and 0.5 to their mover as the game estimates them; each leads to one more
/// position, worth the rest to the other player, and no further.
class Estimated : public AIState {
public:
    Estimated(int pIndex, AIState* parent, int depth, int worth) : AIState(pIndex, parent, depth, {worth}, 1) {}

    Children& generateChildren() override {
        children.clear();
        const std::vector<int> worths = depth == 0   ? std::vector<int>{2, 8, 5}
                                        : depth == 1 ? std::vector<int>{10 - stateRep[0]}
                                                     : std::vector<int>{};
        for (const int worth : worths) {
            children.push_back(std::make_unique<Estimated>(1 - playerIndex, this, depth + 1, worth));
        }
        return children;
    }
    int getWinner() override { return -1; }
    std::optional<Playout> playout(RandomGenerator& /*random*/, int /*maxMoves*/) override {
        return Playout{.estimate = stateRep[0] / 10.0};
    }
};

} // namespace

TEST(Agents, AnUndecidedPlayoutCountsAsADrawOrAsTheGamesEstimate) {
    struct Case {
        bool estimateAtBound;
        int maxRollout;
        int chosen;
        double worth;
    };
    // A bound of 1 estimates the leaf itself; a longer one, the position its random move and the game's playout
    // reach, which is the other player's. As draws, the children are visited alike, and the last is taken.
    for (const Case& test : {Case{false, 64, 5, 0.5}, Case{true, 1, 8, 0.8}, Case{true, 64, 8, 0.8}}) {
        SCOPED_TRACE(test.maxRollout);
        MCTSSimpleAgent agent(300, 1.45, test.maxRollout, 0.5);
        agent.estimateAtBound = test.estimateAtBound;
        Estimated root(1, nullptr, 0, 0);
        agent.run(&root);
        AwaitEnd(agent);
        ASSERT_TRUE(agent.done);
        EXPECT_EQ(agent.next->stateRep[0], test.chosen);
        EXPECT_NEAR(agent.next->wins / agent.next->totGames, test.worth, 1e-9);
    }
}

TEST(Agents, AShortPlayoutBoundCountsAsADrawAtOnce) {
    MCTSSimpleAgent agent(5, 1.45, 1, 0.5);
    const auto root = NoughtsAndCrosses::From("X.. ... ...", 1);
    agent.run(root.get());
    AwaitEnd(agent);
    ASSERT_TRUE(agent.done);
    EXPECT_EQ(root->totGames, 5);
    EXPECT_DOUBLE_EQ(root->wins, 2.5);
    // Each playout expanded only the leaf it started from.
    for (const auto& child : root->children) {
        for (const auto& grandchild : child->children) {
            EXPECT_TRUE(grandchild->children.empty());
        }
    }
}

TEST(Agents, EveryVariantStopsWhenToldAndAnswersNothing) {
    for (const Variant& variant : SearchVariants()) {
        SCOPED_TRACE(variant.name);
        const auto agent = variant.make();
        if (auto* search = dynamic_cast<MCTSMasterAgent*>(agent.get())) {
            search->numbSimulations = 100'000'000;
        }
        const auto root = NoughtsAndCrosses::From("... ... ...", 0);
        agent->run(root.get());
        agent->forceStop();
        EXPECT_FALSE(agent->isRunning);
        EXPECT_FALSE(agent->done);
        EXPECT_EQ(agent->next, nullptr);
    }
}

TEST(Agents, AFailedSearchIsLoggedAndNeverAnswers) {
    class Broken : public NoughtsAndCrosses {
    public:
        Broken() : NoughtsAndCrosses(1, nullptr, 0, std::vector<int>(9, 0)) {}
        Children& generateChildren() override { throw std::runtime_error("no moves today"); }
    };
    LogCapture log;
    MCTSSimpleAgent agent(10, 1.45, 10, 0.5);
    Broken root;
    agent.run(&root);
    AwaitEnd(agent);
    EXPECT_FALSE(agent.done);
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(testing::HasSubstr("no moves today")));
}

TEST(Agents, HardPruningDropsTheWorstShareOfAWideEnoughNode) {
    const auto root = NoughtsAndCrosses::From("X.. ... ...", 1);
    MCTSWithPruning agent(1, 1.45, 2, nullptr, 0.5, 8, 0.5);
    agent.run(root.get());
    AwaitEnd(agent);
    // Eight children, equal scores: the sorted list is reversed and its first half goes.
    std::vector<int> squares;
    for (const auto& child : root->children) {
        squares.push_back(root->squareOf(child.get()));
    }
    EXPECT_THAT(squares, ElementsAre(4, 3, 2, 1));
    EXPECT_FALSE(root->unpruned);

    const auto narrow = NoughtsAndCrosses::From("XX. .O. .XO", 1);
    MCTSWithPruning wide(1, 1.45, 2, nullptr, 0.5, 10, 0.5);
    wide.run(narrow.get());
    AwaitEnd(wide);
    EXPECT_EQ(narrow->children.size(), 4u);
    EXPECT_TRUE(narrow->unpruned);
}
