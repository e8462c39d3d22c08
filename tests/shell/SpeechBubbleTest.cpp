/*
 * Checks that showing an unread bubble makes the runtime due at the next quarter-second boundary,
 * while a read one asks for no wake-up.
 */
#include "shell/SpeechBubble.h"

#include "engine/core/Time.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace Engine;

using SpeechBubbles = EngineTest;

TEST_F(SpeechBubbles, AnUnreadOneWakesTheWindowAtItsNextStepOnly) {
    Picture& picture = Scene::Create().AddComponent<Picture>();
    Sprite read;
    read.Name = "read";
    Sprite unread;
    unread.Name = "unread";
    for (const double seconds : {0.1, 0.26, 0.74}) {
        Frame(seconds - Time::Now());
        SpeechBubble::Show(picture, read, unread, true);
        // For 0.26: 0.26 * 4 = 1.04, floored to 1, plus 1 is 2, so the step is at 0.5 and due in
        // 0.24 s.
        const double next = (std::floor(seconds * 4) + 1) / 4;
        EXPECT_NEAR(runtime.SecondsUntilDue().value_or(-1), next - seconds, 1e-6) << seconds;
    }
    Frame();
    SpeechBubble::Show(picture, read, unread, false);
    EXPECT_EQ(runtime.SecondsUntilDue(), std::nullopt) << "a read one stands still";
}
