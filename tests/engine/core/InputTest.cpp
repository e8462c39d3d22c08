/*
 * Injects events in bulk and checks how they are handed out over the following frames. A frame
 * takes events from the queue in order and stops where a further one would hide a state that the
 * game must see, such as a press followed by its release. The rest waits for the next frame, so
 * the tests alternate between calling Frame and reading the input.
 */
#include "engine/core/Input.h"

#include "support/EngineTest.h"

using namespace Engine;

using InjectedInput = EngineTest;

TEST_F(InjectedInput, AClickFasterThanAFrameIsSeenWhereItHappened) {
    for (const InputEvent& event : std::vector<InputEvent>{MouseMove{{1, 1}}, KeyDown{Key::Mouse0}, MouseMove{{2, 2}},
                                                           KeyUp{Key::Mouse0}, MouseMove{{3, 3}}}) {
        Input::Inject(event);
    }
    Frame();
    // The press is seen at (1, 1), although the later move and the release were already queued.
    EXPECT_TRUE(Input::WentDown(Key::Mouse0) && Input::IsHeld(Key::Mouse0));
    EXPECT_EQ(Input::MousePosition(), Vec2(1));
    Frame();
    EXPECT_TRUE(Input::WentUp(Key::Mouse0) && !Input::IsAnyHeld());
    EXPECT_EQ(Input::MousePosition(), Vec2(2));
    Frame();
    EXPECT_FALSE(Input::WentUp(Key::Mouse0));
    EXPECT_EQ(Input::MousePosition(), Vec2(3));
}

TEST_F(InjectedInput, AKeyThatRepeatsGoesDownOnce) {
    // No release comes between the two presses, so the second leaves the key held without it going
    // down again.
    for (const bool isFirst : {true, false}) {
        Input::Inject(KeyDown{Key::A});
        Frame();
        EXPECT_EQ(Input::AnyWentDown(), isFirst);
        EXPECT_TRUE(Input::IsHeld(Key::A));
    }
}

TEST_F(InjectedInput, ATouchPassesThroughItsPhases) {
    const auto phaseOfNextFrame = [&] {
        Frame();
        return Input::Touches().empty() ? std::nullopt : std::optional(Input::Touches().front().Phase);
    };
    Input::Inject(Touch{.Phase = TouchPhase::Began});
    Input::Inject(Touch{.Phase = TouchPhase::Moved});
    EXPECT_EQ(phaseOfNextFrame(), TouchPhase::Began);
    EXPECT_EQ(phaseOfNextFrame(), TouchPhase::Moved);
    // No event was queued for this frame, so the touch that is still down is reported as
    // stationary.
    EXPECT_EQ(phaseOfNextFrame(), TouchPhase::Stationary);
    Input::Inject(Touch{.Phase = TouchPhase::Ended});
    EXPECT_EQ(phaseOfNextFrame(), TouchPhase::Ended);
    EXPECT_EQ(phaseOfNextFrame(), std::nullopt);
}

TEST_F(InjectedInput, TextAndWheelKeepTheirPlaceAmongPresses) {
    for (const InputEvent& event : std::vector<InputEvent>{TextTyped{"a"}, MouseWheel{{0, 1}}, KeyDown{Key::Backspace},
                                                           KeyUp{Key::Backspace}, TextTyped{"é"}, MouseWheel{{0, 2}}}) {
        Input::Inject(event);
    }
    Frame();
    EXPECT_EQ(Input::TypedText(), "a");
    EXPECT_EQ(Input::WheelDelta(), Vec2(0, 1));
    EXPECT_TRUE(Input::WentDown(Key::Backspace));
    // The release could not share a frame with its press, so the text and the wheel turn queued
    // after it were held back too.
    Frame();
    EXPECT_EQ(Input::TypedText(), "é");
    EXPECT_EQ(Input::WheelDelta(), Vec2(0, 2));
    Frame();
    EXPECT_EQ(Input::TypedText(), "");
}
