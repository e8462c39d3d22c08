#include "kit/QxDebug.h"

#include "engine/graphics/Camera.h"
#include "kit/QxColor.h"
#include "kit/QxFps.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

#include <glm/common.hpp>

#include <limits>

using namespace Engine;
using testing::ElementsAre;
using testing::Field;
using testing::SizeIs;

using DebugAids = EngineTest;

TEST_F(DebugAids, LinesShowOnTheMainCameraUntilTheirTimeIsUp) {
    const auto draw = [](Color color, float seconds) { QxDebug::DrawLine(Vec3(0), Up, color, seconds); };
    const auto tinted = [](Color color) { return Field(&DebugLine::Tint, color); };
    draw(Colors::White, 9); // There is no camera yet.
    Spawn<Camera>();
    const Ref<Camera> camera = Spawn<Camera>();
    camera->Object().Tag = Camera::MainTag;

    draw(Colors::Red, 1);
    draw(Colors::Green, 9);
    draw(Colors::White, 0);
    QxDebug::IsDebugVisible = false;
    draw(Colors::White, 9);
    QxDebug::IsDebugVisible = true;
    Frame(0.5);
    EXPECT_THAT(camera->CollectDebugLines(), ElementsAre(tinted(Colors::Red), tinted(Colors::Green)));

    Frame(1);
    EXPECT_THAT(camera->CollectDebugLines(), SizeIs(1));
    draw(Colors::Cyan, 1);
    draw(Colors::Blue, 1);
    EXPECT_THAT(camera->CollectDebugLines(),
                ElementsAre(tinted(Colors::Blue), tinted(Colors::Green), tinted(Colors::Cyan)))
        << "freed slots are reused in the order they were freed";
}

TEST_F(DebugAids, ShapesLieOnTheirSurfaces) {
    const Ref<Camera> camera = Spawn<Camera>();
    const Vec3 centre(1, 2, 3);

    QxDebug::DrawCube(centre, {2, 4, 6}, Colors::Red, 1);
    Frame();
    const auto cube = camera->CollectDebugLines();
    EXPECT_THAT(cube, SizeIs(16));
    for (const DebugLine& line : cube) {
        EXPECT_THAT(glm::abs(line.From - centre), IsNear(Vec3(1, 2, 3)));
        EXPECT_THAT(glm::abs(line.To - centre), IsNear(Vec3(1, 2, 3)));
    }

    Frame(1);
    QxDebug::DrawSphere(centre, 2, Colors::Red, 1);
    const auto sphere = camera->CollectDebugLines();
    ASSERT_THAT(sphere, SizeIs(96));
    EXPECT_THAT(sphere[31].To, IsNear(sphere[0].From));
    for (const DebugLine& line : sphere) {
        EXPECT_NEAR(glm::distance(line.To, centre), 2, 1e-4);
    }
}

TEST_F(DebugAids, TheFrameRateIsAveragedOverWindowsOfThirty) {
    for (int i = 0; i < 30; ++i) {
        Frame(0.02);
        QxFps::CalculateFps();
        EXPECT_NEAR(QxFps::CalculateFps(), 50, 0.01);
    }
    EXPECT_EQ(QxFps::MinFps, 0);

    for (const double seconds : {0.1, 0.3}) {
        Frame(seconds);
        QxFps::CalculateFps();
    }
    EXPECT_FLOAT_EQ(QxFps::MaxFps, 10);
    EXPECT_FLOAT_EQ(QxFps::MinFps, 5);
}

TEST(Palettes, TakeAnyIndex) {
    EXPECT_EQ(QxDebug::GetColor(-7), Colors::Blue);
    EXPECT_EQ(QxDebug::GetColor(std::numeric_limits<int>::min()), Colors::Cyan);
    EXPECT_EQ(QxColor::ById(7), Colors::Blue);
    EXPECT_EQ(QxColor::ById(-1), Colors::Cyan);
}
