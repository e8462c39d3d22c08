#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Probe.h"

#include <chrono>
#include <future>
#include <thread>

using namespace Engine;

using FrameLoop = EngineTest;

TEST_F(FrameLoop, WithoutAFrameRateRunsOnlyWhenWoken) {
    constexpr int Posts = 100;
    Application().TargetFrameRate = 0;
    const std::jthread client([] {
        EXPECT_FALSE(MainLoop::IsMainThread());
        for (int i = 0; i < Posts; ++i) {
            const auto answer = std::make_shared<std::promise<bool>>();
            auto wasOnMainThread = answer->get_future();
            MainLoop::Post([answer] { answer->set_value(MainLoop::IsMainThread()); });
            EXPECT_TRUE(wasOnMainThread.get());
        }
        MainLoop::Quit();
    });

    runtime.Run();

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
    Application().TargetFrameRate = 1000;
    const auto began = std::chrono::steady_clock::now();
    runtime.Run([] {
        FocusChanged().Emit(false);
        if (Time::Frame() == 3) {
            MainLoop::Quit();
        }
    });
    // Two waits between three frames.
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2 * 1000 / BackgroundFrameRate - 50));
}

TEST(Runtime, EndsWithEveryObjectTornDownAndLeavesNothingToTheNext) {
    const LogCapture log;
    const Journal journal;
    Ref<SceneObject> madeLast;
    {
        const Runtime runtime;
        EXPECT_THROW(Runtime(), InvalidOperationError);
        MainLoop::Post(journal.Noting("stale"));
        Scene::Create().AddComponent<Probe>([&](Probe&, const std::string& hook) {
            if (hook == "OnTeardown") {
                Preferences::SetInt("still usable", 1);
                madeLast = Scene::Create().AddComponent<Probe>(journal.Noting("woke")).Object();
                journal.Note("teardown");
            }
        });
    }
    EXPECT_FALSE(madeLast);
    EXPECT_THROW(Time::Now(), InvalidOperationError);

    Runtime().Frame();
    EXPECT_EQ(journal.Take(), "teardown");
}
