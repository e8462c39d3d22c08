#include "widgets/UIBlinking.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Picture.h"
#include "support/EngineTest.h"

#include <cmath>
#include <utility>

using namespace Engine;

class Blinking : public EngineTest {};

TEST_F(Blinking, MovesOnAtEachQuarterSecondAndGivesTheColourBack) {
    SceneObject& object = Scene::Create();
    Picture& picture = object.AddComponent<Picture>();
    const Color start{0.2f, 0.4f, 0.8f, 1};
    picture.Color = start;
    const Ref<UIBlinking> blinking = object.AddComponent<UIBlinking>();
    blinking->IsBlinking = true;
    Frame();
    const double began = Time::Now();
    // The game's time, and how far into the pulse the colour is: the pulse moves on at each quarter second, the
    // same moments for every blink, and holds its colour for all the frames between.
    for (const auto& [seconds, into] :
         {std::pair{0.1, 0.0}, {0.24, 0.0}, {0.26, 0.25 - began}, {0.49, 0.25 - began}, {0.51, 0.5 - began}}) {
        Frame(seconds - Time::Now());
        EXPECT_EQ(picture.Color, blinking->AnimColor(start, static_cast<float>(into))) << seconds;
        // A window at rest is woken for the next step, and not before.
        const double next = (std::floor(seconds * 4) + 1) / 4;
        EXPECT_NEAR(runtime.SecondsUntilDue().value_or(-1), next - seconds, 1e-6) << seconds;
    }
    EXPECT_NE(picture.Color, start);

    blinking->IsBlinking = false;
    Frame();
    EXPECT_EQ(picture.Color, start);
}
