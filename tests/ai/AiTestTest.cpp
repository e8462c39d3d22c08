#include "ai/AiTest.h"

#include "PositionCode.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/RandomAgent.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace VornAiCodes;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class AiTestScene : public EngineTest {
protected:
    AiTest& Scene() {
        AiTest& test = Engine::Scene::Create("ai-test").AddComponent<AiTest>();
        // Not started, so that only the game given below is played.
        test.SetEnabled(false);
        test.agent0 = std::make_unique<Tarrow::MCTSSimpleAgent>(50, 1.45, 64, 0.5);
        test.agent1 = std::make_unique<Tarrow::RandomAgent>();
        test.Show = [this](const VornCore::GameState& state, const std::vector<VornCore::Turn>& arrows) {
            shown.push_back(GameState2Model(state));
            shownArrows.push_back(arrows.size());
        };
        return test;
    }

    std::vector<std::vector<int>> shown;
    std::vector<std::size_t> shownArrows;
};

} // namespace

TEST_F(AiTestScene, PlaysUntilTheRulesReportTheEnd) {
    AiTest& test = Scene();
    const std::vector<int> start = Code({{4, 3}, {5, 3}, {1, 1}}, {{6, 3}, {2, 5}});
    test.StartRoutine(test.CoroRun(Model2GameState(0, start)));
    ASSERT_TRUE(FramesUntil([&] { return shown.size() == 2; }));
    Frames(3);
    EXPECT_EQ(shown.front(), start);
    EXPECT_THAT(shownArrows, ElementsAre(0, 1));
    EXPECT_THAT(test.arrows, ElementsAre(testing::Field(&VornCore::Turn::pos, Vector2i{4, 3})));
    EXPECT_THAT(log.Take(Engine::LogType::Log), ElementsAre(HasSubstr(" ms"), HasSubstr("0")));
}

TEST_F(AiTestScene, APositionWithoutAMoveEndsTheGame) {
    AiTest& test = Scene();
    // Seat 0's two pieces stand in corners, each hemmed in by a pair of seat 1.
    const std::vector<int> start = Code({{0, 0}, {6, 0}}, {{1, 0}, {0, 1}, {1, 1}, {5, 0}, {6, 1}, {5, 1}});
    test.StartRoutine(test.CoroRun(Model2GameState(0, start)));
    ASSERT_TRUE(FramesUntil([&] { return !log.Take(Engine::LogType::Log).empty(); }));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("Tarrow: Error: State supplied has no children."));
}

TEST(AiTestLabel, ShowsRoundedProgressAndTheCounters) {
    EXPECT_EQ(AiTest::ProgressText(37.6f, 120, 98, 5000), "38 % W 120 L 98 U 5000");
    EXPECT_EQ(AiTest::ProgressText(0, 0, 0, 0), "0 % W 0 L 0 U 0");
}
