/*
 * Checks when the main loop runs a frame, how long it may sleep, and what is left when a `Runtime`
 * ends. Tests that call `Run` block until something calls `Quit`, from a hook, from the frame
 * callback or from another thread. The others step frames by hand, so that waits can be compared
 * to fractions of a second. Since only one `Runtime` may exist at a time, the last test does
 * without the fixture, which brings its own.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Probe.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace Engine;

using FrameLoop = EngineTest;

namespace {

struct Fader : Component {
    float Alpha = 0;
};

// First waits for a known moment, then looks in at each frame without end. The two kinds of
// waiting differ in whether they make a frame due.
Routine WaitThenLookEachFrame(float seconds) {
    co_yield WaitSeconds{seconds};
    while (true) {
        co_yield NextFrame{};
    }
}

} // namespace

TEST_F(FrameLoop, WithoutAFrameRateRunsOnlyWhenWoken) {
    constexpr int Posts = 100;
    Application().TargetFrameRate = 0;
    const std::jthread client([] {
        EXPECT_FALSE(MainLoop::IsMainThread());
        for (int i = 0; i < Posts; ++i) {
            // Shared, because the client may wake from `get` and move on while the main thread is
            // still inside `set_value`; the callback's share keeps the promise alive until then.
            const auto answer = std::make_shared<std::promise<bool>>();
            auto wasOnMainThread = answer->get_future();
            MainLoop::Post([answer] { answer->set_value(MainLoop::IsMainThread()); });
            // Blocks until the main thread has answered, so the loop must wake for each post by
            // itself or the test would hang.
            EXPECT_TRUE(wasOnMainThread.get());
        }
        MainLoop::Quit();
    });

    runtime.Run();

    // At most one frame for each post and one for the `Quit`; a loop that ran on its own would
    // have counted far more.
    EXPECT_LE(Time::Frame(), Posts + 1);
}

TEST_F(FrameLoop, WithAFrameRateRunsByItselfUntilToldToQuit) {
    Application().TargetFrameRate = 1000;
    Spawn<Probe>([](Probe&, const std::string& hook) {
        if (hook == "Update" && Time::Frame() == 3) {
            MainLoop::Quit();
        }
    });

    runtime.Run();

    EXPECT_EQ(Time::Frame(), 3);
}

TEST_F(FrameLoop, InTheBackgroundSlowsDownUnlessToldToRunOnThere) {
    // At this rate the two waits would take about 2 ms in all, so a long run can only come from
    // the slower background rate.
    Application().TargetFrameRate = 1000;
    const auto began = std::chrono::steady_clock::now();
    runtime.Run([] {
        // Reports the loss of focus from within the running loop, as the window would.
        FocusChanged().Emit(false);
        if (Time::Frame() == 3) {
            MainLoop::Quit();
        }
    });
    // Two waits between three frames.
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2 * 1000 / BackgroundFrameRate - 50));
}

TEST_F(FrameLoop, KnowsHowLongItMayRestUntilWhatWaitsIsDue) {
    Frame();
    EXPECT_EQ(runtime.SecondsUntilDue(), std::nullopt) << "nothing waits";

    Spawn<Probe>()->StartRoutine(WaitThenLookEachFrame(0.5f));
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.5, 1e-6);
    // Moves the clock without a frame: 0.5 - 0.2 = 0.3 remain.
    clock->Advance(0.2);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.3, 1e-6) << "real time has gone on since the frame";
    // Another 0.2 seconds, this time with a frame, leave 0.1 of the wait.
    Frame(0.2);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.1, 1e-6);
    Time::SetScale(2);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.05, 1e-6) << "game time runs faster";
    Time::SetScale(0);
    EXPECT_EQ(runtime.SecondsUntilDue(), std::nullopt) << "game time stands still";
    Time::SetScale(1);

    MainLoop::WakeAt(Time::Now() + 0.04);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.04, 1e-6) << "asked for sooner";
    MainLoop::WakeAt(Time::Now() + 0.07);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.04, 1e-6) << "the earliest counts";
    // The routine's 0.1 less 0.04 gives 0.06. The dropped request would have been due sooner,
    // after 0.03.
    Frame(0.04);
    EXPECT_NEAR(runtime.SecondsUntilDue().value(), 0.06, 1e-6) << "a frame forgets what was asked before it";
    // A moment in the past gives zero, not a negative wait.
    MainLoop::WakeAt(Time::Now() - 1);
    EXPECT_EQ(runtime.SecondsUntilDue(), 0.0) << "a moment gone by is due at once";

    // Ends the wait of half a second, and the routine enters its endless loop of `NextFrame`.
    Frame(0.06);
    EXPECT_EQ(runtime.SecondsUntilDue(), std::nullopt) << "a routine that looks each frame takes whichever comes";
    const Ref<Fader> fader = Spawn<Fader>();
    Tween::Property(*fader, &Fader::Alpha, 1, 0.3f);
    EXPECT_EQ(runtime.SecondsUntilDue(), 0.0) << "a tween moves at every frame";
    Frame(0.3);
    EXPECT_EQ(runtime.SecondsUntilDue(), std::nullopt);
}

// The numbers fit beats at quarter seconds: made at 0.1 with a period of 1, the schedule is due at
// 1.1, which moves up to the beat at 1.25. The next moments are counted from the beat and not from
// the late frame, so the delay of 0.003 stays the same and does not add up.
TEST_F(FrameLoop, ABeatScheduleKeepsToItsPeriodOnTheBeatsThoughEachFrameComesLate) {
    Frame(0.1);
    Time::BeatSchedule schedule(1);
    std::vector<double> moments;
    for (int call = 0; call < 3; ++call) {
        // The window wakes a few milliseconds after the moment.
        Frame(schedule.Wait() + 0.003);
        moments.push_back(Time::Now());
    }
    EXPECT_THAT(moments, testing::ElementsAre(testing::DoubleNear(1.253, 1e-6), testing::DoubleNear(2.253, 1e-6),
                                              testing::DoubleNear(3.253, 1e-6)));

    // Time is now 3.253 + 3.6 = 6.853. The moments missed since 4.25 are not made up for; the next
    // beat is at 7, in 0.147 seconds.
    Frame(3.6);
    EXPECT_NEAR(schedule.Wait(), 0.147, 1e-6) << "fallen behind, it comes at the next beat";
    // Lands on the beat at 7, from where the full period counts again.
    Frame(0.147);
    EXPECT_NEAR(schedule.Wait(), 1, 1e-6);
}

TEST_F(FrameLoop, WakingFromAnotherThreadCallsTheWakerOfTheWindow) {
    // Atomic, because the waker is called on the posting thread.
    std::atomic<int> calls = 0;
    MainLoop::SetWaker([&calls] { ++calls; });
    std::jthread([] { MainLoop::Post([] {}); }).join();
    EXPECT_EQ(calls, 1);

    // Must be taken away before the test ends, as the waker refers to the local `calls`.
    MainLoop::SetWaker({});
    Application().TargetFrameRate = 0;
    // The request comes before `Run` and must be remembered: without a frame rate nothing else
    // would wake the loop, and `Run` would not return.
    std::jthread([] { MainLoop::Quit(); }).join();
    runtime.Run();
    std::jthread([] { MainLoop::Wake(); }).join();
    EXPECT_EQ(calls, 1) << "no longer once it is taken away";
}

TEST(Runtime, EndsWithEveryObjectTornDownAndLeavesNothingToTheNext) {
    const LogCapture log;
    const Journal journal;
    Ref<SceneObject> madeLast;
    {
        const Runtime runtime;
        EXPECT_THROW(Runtime(), InvalidOperationError);
        // No frame follows in this `Runtime`, so the callback is still waiting when it ends. It
        // must be dropped, not handed to the next one.
        MainLoop::Post(journal.Noting("stale"));
        Scene::Create().AddComponent<Probe>([&](Probe&, const std::string& hook) {
            if (hook == "OnTeardown") {
                // Teardown hooks run while the services are still up, so a component can store its
                // state in them.
                Preferences::SetInt("still usable", 1);
                // An object made during the teardown is destroyed as well. None of its hooks is
                // called, as "woke" is missing from the journal.
                madeLast = Scene::Create().AddComponent<Probe>(journal.Noting("woke")).Object();
                journal.Note("teardown");
            }
        });
    }
    EXPECT_FALSE(madeLast);
    // Without a `Runtime` there is no clock, and asking for the time throws.
    EXPECT_THROW(Time::Now(), InvalidOperationError);

    // A second `Runtime` runs one frame, which would bring out anything left over from the first.
    Runtime().Frame();
    EXPECT_EQ(journal.Take(), "teardown");
}
