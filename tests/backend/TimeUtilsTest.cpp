/*
 * Checks the conversions between time points and Unix seconds, the engine's clock as their source,
 * and the component that shows the number of pending promises in its object's name.
 */
#include "backend/TimeUtils.h"

#include "backend/PendingPromises.h"
#include "engine/core/Promises.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace std::chrono;

TEST(TimeUtils, CountsSecondsSince1970) {
    const auto secondDay = sys_days(January / 2 / 1970);
    EXPECT_EQ(TimeUtils::FromUnixTimeUTC(86400), secondDay);
    EXPECT_EQ(TimeUtils::GetUnixEpochAsInt(secondDay), 86400);

    const auto oneAndAHalf = sys_days(January / 1 / 1970) + milliseconds(1500);
    EXPECT_DOUBLE_EQ(TimeUtils::GetUnixEpoch(oneAndAHalf), 1.5);
    EXPECT_EQ(TimeUtils::GetUnixEpochAsInt(oneAndAHalf), 1);
    // Fractions are cut towards zero, so -1.5 gives -1 and not -2.
    EXPECT_EQ(TimeUtils::GetUnixEpochAsInt(sys_days(January / 1 / 1970) - milliseconds(1500)), -1);
}

class PendingPromisesTest : public EngineTest {};

TEST_F(PendingPromisesTest, NamesItsObjectAfterTheCount) {
    Engine::SceneObject& object = Engine::Scene::Create("promises {0} ({0})");
    object.AddComponent<PendingPromises>();
    // Three separate promises, all pending. The name is worked out anew from its pattern in each
    // frame, so resolving one turns both places from 3 to 2.
    const std::vector<Engine::Promise<>> pending(3);

    Frame();
    EXPECT_EQ(object.Name, "promises 3 (3)");

    pending[0].Resolve();
    Frame();
    EXPECT_EQ(object.Name, "promises 2 (2)");
    // Tracking is a global switch, so it is turned off before other tests make promises.
    Engine::Promises::SetTracking(false);
}

class UnixTimeTest : public EngineTest {};

TEST_F(UnixTimeTest, ReadsTheEnginesClock) {
    EXPECT_EQ(TimeUtils::UnixTimeNow(), TimeUtils::GetUnixEpochAsInt(sys_days(January / 1 / 2024)));
    // One frame may be any length; this one moves the clock by 90 seconds.
    Frame(90);
    EXPECT_EQ(TimeUtils::UnixTimeNow(), TimeUtils::GetUnixEpochAsInt(sys_days(January / 1 / 2024)) + 90);
}
