/*
 * Checks calls that depend on game time: repeating ones, delayed ones tied to an object, and a
 * timeout that is polled. Time passes only through the frame lengths given here, so the counts
 * follow from adding those up.
 */
#include "kit/Cron.h"
#include "kit/QxInvoke.h"
#include "kit/QxTimeout.h"
#include "support/EngineTest.h"
#include "support/Journal.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::SizeIs;

using TimedCalls = EngineTest;

TEST_F(TimedCalls, CronRepeatsUntilToldToStopOrItsScopeIsGone) {
    Spawn<Cron>();
    const Ref<SceneObject> scope = Scene::Create();
    int limited = 0;
    int scoped = 0;
    Cron::Instance()->AddCall(1, nullptr, [&] { return ++limited < 3; });
    Cron::Instance()->AddCall(1, nullptr, []() -> bool { throw std::runtime_error("broken"); });
    Cron::Instance()->AddCall(1, scope, [&] { return ++scoped > 0; });
    Cron::Instance()->AddCall(1, nullptr, {});

    Frame(0.5);
    EXPECT_EQ(limited, 0);
    Frame(0.5);
    Destroy(scope);
    // With the two frames before, this makes 5 seconds. The limited call ends itself on its third
    // run, the scoped one runs at 1 and 2 seconds, and the throwing one keeps its place and logs
    // five exceptions.
    Frames(8, 0.5);

    EXPECT_EQ(limited, 3);
    EXPECT_EQ(scoped, 2) << "the wait under way still ends in a call";
    EXPECT_THAT(log.Take(LogType::Exception), SizeIs(5));
}

TEST_F(TimedCalls, ALateCallNeedsItsObjectToExist) {
    const Journal journal;
    SceneObject& inactive = Scene::Create();
    SceneObject& destroyed = Scene::Create();
    QxInvoke::Later(inactive, journal.Noting("inactive"), 2);
    QxInvoke::Later(destroyed, journal.Noting("destroyed"), 2);
    QxInvoke::Later(nullptr, journal.Noting("none"), 2);
    inactive.SetActive(false);
    Destroy(destroyed);

    Frame(1);
    EXPECT_EQ(journal.Take(), "");
    Frames(4, 1);
    EXPECT_EQ(journal.Take(), "inactive");
}

TEST_F(TimedCalls, ATimeoutReportsOnce) {
    QxTimeout timeout;
    EXPECT_FALSE(timeout.CheckTimeout());
    timeout.Start(1);
    Frame(0.5);
    EXPECT_FALSE(timeout.CheckTimeout());
    Frame(0.5);
    // Expiry is noticed by the check, not by the clock: the timeout still counts as running until
    // a check returns true, and that check uses it up.
    EXPECT_TRUE(timeout.IsRunning());
    EXPECT_TRUE(timeout.CheckTimeout());
    EXPECT_FALSE(timeout.CheckTimeout());
}
