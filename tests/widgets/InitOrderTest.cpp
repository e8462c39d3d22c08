/*
 * Checks that a shared counter releases waiting routines step by step. Each waiter notes its step
 * and the frame in which it went on, so "1@3" means step 1 in frame 3. The counter climbs only as
 * far as the highest step asked for.
 */
#include "widgets/InitOrder.h"

#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/Journal.h"

namespace {

/// Waits for its step, then notes it.
class Waiter : public Engine::Component {
public:
    int Step = 0;
    Journal Heard;

private:
    void Start() override { StartRoutine(Wait()); }

    Engine::Routine Wait() {
        Engine::Routine waiting = InitOrder::CoroWaitForStep(Step);
        co_yield waiting;
        Heard.Note(std::to_string(Step) + "@" + std::to_string(Engine::Time::Frame()));
    }
};

class InitOrderTest : public EngineTest {
protected:
    void Wait(int step) {
        const Engine::Ref<Waiter> waiter = Spawn<Waiter>();
        // Set after spawning, which works because Start has not run yet and so has not begun the
        // wait.
        waiter->Step = step;
        waiter->Heard = journal;
    }

    Journal journal;
};

} // namespace

TEST_F(InitOrderTest, StepsComeOneAFrameInOrder) {
    Wait(2);
    Wait(1);
    Wait(0);
    Frames(5);

    // The counter starts the frame after it was asked for, and counts from the frame after that.
    EXPECT_EQ(journal.Take(), "0@1 1@3 2@4");
    EXPECT_EQ(InitOrder::Instance()->Step(), 2);
}

TEST_F(InitOrderTest, AWaitWhileCountingRaisesTheGoal) {
    Wait(2);
    Frames(2);
    ASSERT_EQ(InitOrder::Instance()->Step(), 1);
    // Asked for while the counter is at 1 of 2, so it must go on to 3 instead of stopping at 2.
    Wait(3);
    Frames(3);

    EXPECT_EQ(journal.Take(), "2@4 3@4");
    EXPECT_EQ(InitOrder::Instance()->Step(), 3);
}

TEST_F(InitOrderTest, WithoutWaitersTheCounterStays) {
    InitOrder::Instance();
    Frames(3);
    EXPECT_EQ(InitOrder::Instance()->Step(), 0);
}
