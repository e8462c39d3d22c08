/*
 * Runs routines and tweens on a simulated clock that moves only when a test asks for a frame. A
 * routine belongs to the component that starts it, runs at once up to its first wait and is
 * resumed by later frames; it may wait for seconds, for another routine or for a tween. Small
 * coroutines note their progress in the journal, so a missing word shows where a routine was cut
 * off.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Matchers.h"
#include "support/Probe.h"

using namespace Engine;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

struct Routines : EngineTest {
    Journal journal;
    Ref<Probe> owner = Spawn<Probe>();
};

using Tweens = Routines;

struct Fader : Component {
    float Alpha = 0;
};

/// Does `action`, waits, and notes "waited".
Routine ActThenWait(Journal journal, std::function<void()> action, float seconds) {
    action();
    co_yield WaitSeconds{seconds};
    journal.Note("waited");
}

Routine Around(Journal journal, Routine nested) {
    journal.Note("before");
    // Starts the nested routine and goes on only when that has run to its end; if it fails or is
    // stopped, "after" is not noted.
    co_yield nested;
    journal.Note("after");
}

Routine After(Journal journal, Tween tween) {
    co_yield tween;
    journal.Note("after");
}

} // namespace

TEST_F(Routines, StartAtOnceAndWaitInGameTime) {
    owner->StartRoutine(Around(journal, ActThenWait(journal, journal.Noting("nested"), 0.3f)));
    EXPECT_EQ(journal.Take(), "before nested");

    // Uses up 0.2 of the 0.3 seconds.
    Frames(2, 0.1);
    Time::SetScale(0);
    // Three days of real time add nothing to the wait while the scale is zero.
    Frame(3 * 24 * 3600);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_NEAR(Time::Real(), 3 * 24 * 3600 + 0.2, 1e-6);

    Time::SetScale(2);
    // At double speed 0.05 real seconds are the missing 0.1 of game time. The outer routine goes
    // on in the same frame as the nested one ends.
    Frame(0.05);
    EXPECT_EQ(journal.Take(), "waited after");
}

// Even a wait of zero seconds costs a frame. The routine starts in the `Start` hook, and without
// this rule the same frame could resume it.
TEST_F(Routines, NeverResumeInTheFrameInWhichTheyWaited) {
    Spawn<Probe>([events = journal](Probe& probe, const std::string& hook) {
        if (hook == "Start") {
            probe.StartRoutine(ActThenWait(
                events, [] {}, 0));
        }
    });
    Frame();
    EXPECT_EQ(journal.Take(), "");
    Frame();
    EXPECT_EQ(journal.Take(), "waited");
}

// Each action runs inside the nested routine, on the stack of the very routines it ends. Disabling
// the component does not stop them; deactivating the object does, and activating it again does not
// bring them back.
TEST_F(Routines, MayEndTheirOwnLifeFromWithin) {
    const struct {
        std::function<void()> Action;
        const char* Expected;
    } cases[] = {
        {[&] { owner->SetEnabled(false); }, "before waited after"},
        {[&] { owner->StopRoutines(); }, "before"},
        {[&] { owner->Object().SetActive(false), owner->Object().SetActive(true); }, "before"},
        {[&] { Destroy(owner->Object()); }, "before"},
        {[&] { DestroyNow(owner->Object()); }, "before"},
    };
    for (const auto& [action, expected] : cases) {
        // The actions reach `owner` through the fixture, so each one acts on the probe made here
        // for its own case.
        owner = Spawn<Probe>();
        owner->StartRoutine(Around(journal, ActThenWait(journal, action, 1.5f)));
        // Three seconds are well past the wait of 1.5, so a routine that is still alive would have
        // noted its end.
        Frames(3, 1);
        EXPECT_EQ(journal.Take(), expected);
    }
}

TEST_F(Routines, AFailureEndsTheWholeStackButNoOther) {
    // The exception passes through both levels: neither "waited" nor "after" comes from this
    // stack. The single "waited" is from the second routine, which the same component owns.
    owner->StartRoutine(Around(journal, ActThenWait(
                                            journal, [] { throw std::runtime_error("broken"); }, 0)));
    owner->StartRoutine(ActThenWait(
        journal, [] {}, 0));
    Frames(2);

    EXPECT_EQ(journal.Take(), "before waited");
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("broken"));
}

TEST_F(Routines, DoNotStartOnAnInactiveObject) {
    owner->Object().SetActive(false);
    // The start is refused with one logged error, and not even the part before the first wait
    // runs.
    owner->StartRoutine(ActThenWait(journal, journal.Noting("started"), 0));

    EXPECT_EQ(journal.Take(), "");
    EXPECT_THAT(log.Take(LogType::Error), SizeIs(1));
}

TEST_F(Tweens, FollowTheirEasingAndEndExactly) {
    // Shares of the way at half the time: 0.5 cubed is 0.125, 0.5 to the fourth is 0.0625, and the
    // easing out mirrors that to 1 - 0.0625 = 0.9375.
    const std::pair<Ease, float> halfWay[] = {
        {Ease::Linear, 0.5f}, {Ease::CubicIn, 0.125f}, {Ease::QuartIn, 0.0625f}, {Ease::QuartOut, 0.9375f}};
    for (const auto& [ease, share] : halfWay) {
        const Ref<Fader> fader = Spawn<Fader>();
        Tween::Property(*fader, &Fader::Alpha, 0.7f, 2, ease).OnComplete(journal.Noting("complete"));
        Frame(1);
        EXPECT_FLOAT_EQ(fader->Alpha, 0.7f * share);
        Frames(2, 5);
        // Compared exactly, as the last step must give the target itself and not a rounded sum,
        // even when the frame overshoots the end by seconds.
        EXPECT_EQ(fader->Alpha, 0.7f);
        EXPECT_EQ(journal.Take(), "complete");
    }
}

TEST_F(Tweens, MoveInWorldSpaceWhileARoutineWaits) {
    owner->Object().Transform.LocalPosition = {10, 0, 0};
    SceneObject& piece = owner->Object().AddChild("piece");
    // The target is in world space. The piece starts at its parent's (10, 0, 0), so halfway it is
    // at (10, 2, 0), which is (0, 2, 0) in local terms.
    owner->StartRoutine(After(journal, Tween::Position(piece, {10, 4, 0}, 2, Ease::Linear)));

    Frame(1);
    EXPECT_THAT(piece.Transform.LocalPosition, IsNear(Vec3(0, 2, 0)));
    EXPECT_EQ(journal.Take(), "");
    Frames(2, 1);
    EXPECT_EQ(journal.Take(), "after");
}

// A tween that is cut short skips `OnComplete` but still releases whoever waits for it; otherwise
// the waiting routines would hang for good.
TEST_F(Tweens, EndWithoutCompletingWhenStoppedOrOrphaned) {
    SceneObject& stopped = Scene::Create();
    SceneObject& allStopped = Scene::Create();
    SceneObject& destroyed = Scene::Create();
    const auto shrink = [&](SceneObject& object) {
        const Tween tween = Tween::LocalScale(object, Vec3(0), 2, Ease::Linear).OnComplete(journal.Noting("complete"));
        // The routine runs on `owner` and not on the shrinking object, so destroying that object
        // ends the tween alone.
        owner->StartRoutine(After(journal, tween));
        return tween;
    };
    const Tween first = shrink(stopped);
    shrink(allStopped);
    shrink(destroyed);
    // Half of the two seconds takes the scale from 1 to 0.5, where the stopped objects must stay.
    Frame(1);

    first.Stop();
    Tween::StopAll(allStopped);
    DestroyNow(destroyed);
    Frames(2, 1);

    EXPECT_EQ(stopped.Transform.LocalScale, Vec3(0.5f));
    EXPECT_EQ(allStopped.Transform.LocalScale, Vec3(0.5f));
    EXPECT_EQ(journal.Take(), "after after after");
}
