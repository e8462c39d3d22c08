/*
 * Checks how work moves between threads: a worker runs queued jobs on its own thread, and their
 * promises settle on the main thread while frames are run. The dispatcher tests cover the
 * main-thread queue by itself, its order and what an exception does to it; the others cover
 * starting, stopping and destroying a worker. Main-thread callbacks write to a journal, which is
 * read after frames have run.
 */
#include "kit/QxWorkerThread.h"

#include "engine/core/Component.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "kit/QxMainThread.h"
#include "support/EngineTest.h"
#include "support/Journal.h"

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <latch>
#include <set>
#include <thread>

using namespace Engine;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

struct Worker : EngineTest {
    Journal journal;
};

using Dispatcher = Worker;

} // namespace

TEST_F(Dispatcher, RunsItsOwnFollowUpsAtOnceAndOtherThreadsNextFrame) {
    QxMainThread::Run([&] {
        QxMainThread::Run(journal.Noting("follow-up"));
        // The join makes sure the foreign call is posted while the first frame is still running,
        // so its absence from that frame's journal shows that it was held back.
        std::jthread([&] { QxMainThread::Run(journal.Noting("foreign")); }).join();
        throw std::runtime_error("broken");
    });
    QxMainThread::Run({});
    QxMainThread::Run(journal.Noting("second"));

    Frame();
    // "second" was already waiting when the follow-up was added, so it comes first. Neither the
    // exception nor the empty call stops the queue.
    EXPECT_EQ(journal.Take(), "second follow-up");
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("broken"));
    Frame();
    EXPECT_EQ(journal.Take(), "foreign");
}

// A settlement from the worker and an answer from the network are one stream: a continuation never overtakes work
// that was posted before it.
TEST_F(Dispatcher, SharesTheEnginesPostedWorkAndItsOrder) {
    struct Watcher : Component {
        std::function<void()> OnUpdate;
        void Update() override { OnUpdate(); }
    };
    Scene::Create("watcher").AddComponent<Watcher>().OnUpdate = journal.Noting("update");
    std::jthread([&] {
        QxMainThread::Run(journal.Noting("a"));
        MainLoop::Post([&] {
            journal.Note("b");
            // When b runs, c is already posted, so this lands behind c but still ahead of the
            // frame's updates.
            QxMainThread::Run(journal.Noting("b-follow-up"));
        });
        QxMainThread::Run(journal.Noting("c"));
    }).join();

    Frame();
    EXPECT_EQ(journal.Take(), "a b c b-follow-up update");
}

TEST_F(Worker, SettlesPromisesInOrderOnTheMainThread) {
    QxWorkerThread worker(1, 2);
    worker.Start();
    worker.Queue([] { return MainLoop::IsMainThread(); }).Done([&](bool ranOnMainThread) {
        EXPECT_FALSE(ranOnMainThread);
        EXPECT_TRUE(MainLoop::IsMainThread());
        journal.Note("first");
    });
    worker.Queue([]() -> int { throw std::runtime_error("broken"); }).Catch(journal.Noting("rejected"));
    worker.Queue([] { return std::string("text"); }).Done([&](const std::string& text) { journal.Note(text); });
    // Queued last, so once it has settled the earlier promises have had their callbacks.
    const Promise<> last = worker.Queue([] {});

    ASSERT_TRUE(FramesUntil([&] { return !last.IsPending(); }));
    EXPECT_EQ(journal.Take(), "first rejected text");
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("broken"));
}

TEST_F(Worker, StoppedFinishesItsBatchAndKeepsTheRestForTheNextStart) {
    std::atomic<int> ran = 0;
    QxWorkerThread worker(0, 5);
    // The stop is the first job in a batch of five. Four increments complete that batch, and the
    // other seven of the eleven wait for the next start.
    worker.Queue([&] { worker.Stop(); });
    for (int i = 0; i < 11; ++i) {
        worker.Queue([&] { ++ran; });
    }

    worker.Start();
    ASSERT_TRUE(FramesUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(ran, 4);

    worker.Start();
    EXPECT_TRUE(FramesUntil([&] { return ran == 11; }));
}

TEST_F(Worker, StartedTwiceIsOneThreadAndAStopRightAfterIsNotLost) {
    std::set<std::thread::id> threads;
    QxWorkerThread worker(0, 1);
    for (int i = 0; i < 100; ++i) {
        worker.Start();
        worker.Stop();
        // A lost stop would leave the worker running and make this wait fail.
        ASSERT_TRUE(FramesUntil([&] { return !worker.IsRunning(); }));
    }

    worker.Start();
    worker.Start();
    Promise<> last;
    for (int i = 0; i < 200; ++i) {
        last = worker.Queue([&] { threads.insert(std::this_thread::get_id()); });
    }
    ASSERT_TRUE(FramesUntil([&] { return !last.IsPending(); }));
    EXPECT_THAT(threads, SizeIs(1));
}

TEST_F(Worker, DestroyedWaitsForItsJobButNotForItsPause) {
    constexpr int AnHourInMs = 3'600'000;
    std::latch begun(1);
    bool hasFinished = false;
    {
        QxWorkerThread worker(AnHourInMs, 1);
        worker.Start();
        worker.Queue([&] {
            begun.count_down();
            std::this_thread::yield();
            hasFinished = true;
        });
        // Without this wait the worker could be destroyed before its job had begun. The plain bool
        // can be read after the block because the destructor waits for the job; waiting out the
        // hour's pause as well would hang the test.
        begun.wait();
    }
    EXPECT_TRUE(hasFinished);
}
