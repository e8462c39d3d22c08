/*
 * Tests the scene in which two agents play each other, driving its routine frame by frame against
 * a mock backend. The fixture sets the backend up before each test and shuts it down afterwards.
 * Scene builds a tutorial runner and the component under test, both disabled, and Shown reads back
 * the map text that the runner holds. Tests that play start CoroRun themselves on a chosen
 * position, while the last two check the text helpers without any scene.
 */
#include "ai/AiTest.h"

#include "PositionCode.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/RandomAgent.h"
#include "backend/TApi.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"
#include "support/TrackingJournal.h"
#include "tutorial/TutorialRunner.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace VornAiCodes;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

class AiTestScene : public EngineTest {
protected:
    AiTestScene() {
        TApi::Initialise("game", [](const Tovaro::Game& game) {
            return TApi::Backends{.Main = std::make_unique<testing::NiceMock<MockBackend>>(game),
                                  .Tracking = std::make_unique<TrackingJournal>(tracked),
                                  .Wrap = {}};
        });
    }
    ~AiTestScene() override { TApi::Shutdown(); }

    AiTest& Scene() {
        // The game's screens around it stay out: only the step it is given matters here.
        runner = Engine::Scene::Create("tutorial").AddComponent<TutorialRunner>();
        runner->SetEnabled(false);
        AiTest& test = Engine::Scene::Create("ai-test").AddComponent<AiTest>();
        // Not started, so that only the game given below is played.
        test.SetEnabled(false);
        test.agent0 = std::make_unique<Tarrow::MCTSSimpleAgent>(50, 1.45, 64, 0.5);
        test.agent1 = std::make_unique<Tarrow::RandomAgent>();
        return test;
    }

    /// The map text of the step that the runner shows, or "" before the first.
    std::string Shown() const {
        const auto& state = runner->CurrentState();
        return state && state->playscreenSetup ? state->playscreenSetup->field : "";
    }

    // Set by Scene, which has to run before Shown reads through it.
    Engine::Ref<TutorialRunner> runner;
    // Static, so that the factory lambda above can name it without capturing anything.
    static inline Journal tracked;
};

} // namespace

TEST_F(AiTestScene, ShowsEachPositionThroughTheTutorialRunnerUntilTheRulesReportTheEnd) {
    AiTest& test = Scene();
    const std::vector<int> start = Code({{4, 3}, {5, 3}, {1, 1}}, {{6, 3}, {2, 5}});
    test.StartRoutine(test.CoroRun(Model2GameState(0, start)));
    // Read before any frame passes, so the routine has to show the position before it first
    // yields.
    const std::string first = Shown();
    EXPECT_EQ(first, AiTest::ToMapText(Model2GameState(0, start))) << "shown before the search starts";
    const auto& step = runner->CurrentState();
    EXPECT_EQ(step->screen, "playscreen");
    EXPECT_EQ(step->type, "Nothing");
    EXPECT_FALSE(step->playfieldEnabled);
    EXPECT_THAT(step->arrows, testing::Optional(testing::IsEmpty()));

    ASSERT_TRUE(FramesUntil([&] { return Shown() != first; }));
    Frames(3);
    ASSERT_THAT(test.arrows, SizeIs(1));
    // Seat 0 wins by pushing from (4, 3) along the row: the piece on (6, 3) goes off the board and
    // seat 1 is left with one.
    EXPECT_EQ(test.arrows[0].from.obj, "field-4-3");
    EXPECT_THAT(runner->CurrentState()->arrows, testing::Optional(SizeIs(1)));
    EXPECT_THAT(log.Take(Engine::LogType::Log), testing::Contains(HasSubstr(" ms")));
}

TEST_F(AiTestScene, APositionWithoutAMoveEndsTheGame) {
    AiTest& test = Scene();
    // Seat 0's two pieces stand in corners, each hemmed in by a pair of seat 1.
    const std::vector<int> start = Code({{0, 0}, {6, 0}}, {{1, 0}, {0, 1}, {1, 1}, {5, 0}, {6, 1}, {5, 1}});
    test.StartRoutine(test.CoroRun(Model2GameState(0, start)));
    ASSERT_TRUE(FramesUntil([&] {
        return std::ranges::count(log.Take(Engine::LogType::Log), "Seat 0 has no move, so the game ends") == 1;
    }));
    // Exactly one warning may come up, the one about a state without children.
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("Tarrow: Error: State supplied has no children."));
}

TEST_F(AiTestScene, RunsOnInTheBackground) {
    // Left enabled, unlike the component from Scene, so that the frame below starts it.
    Engine::Scene::Create("ai-test").AddComponent<AiTest>();
    Frame();
    EXPECT_TRUE(Engine::Application().RunInBackground);
}

TEST(AiTestMapText, PutsTheTopRowFirstAndTheFinishSquaresUnderThePieces) {
    const std::string text = AiTest::ToMapText(Model2GameState(0, Code({{0, 6}, {3, 3}}, {{6, 0}})));
    // The first line is y = 6: 5 is seat 0's piece on its corner (0, 6), 3 the bare corner (6, 6).
    // The last line is y = 0: 4 is the bare corner (0, 0), 8 seat 1's piece on (6, 0).
    EXPECT_EQ(text, "5000003\n0000000\n0000000\n0001000\n0000000\n0000000\n4000008");
}

TEST(AiTestLabel, ShowsRoundedProgressAndTheCounters) {
    // 37.6 tells rounding from truncation, which would give 37.
    EXPECT_EQ(AiTest::ProgressText(37.6f, 120, 98, 5000), "38 % W 120 L 98 U 5000");
    EXPECT_EQ(AiTest::ProgressText(0, 0, 0, 0), "0 % W 0 L 0 U 0");
}
