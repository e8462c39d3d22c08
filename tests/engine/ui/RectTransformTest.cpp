/*
 * Checks how anchors, pivot and size delta place a rectangle inside its parent.
 */
#include "engine/ui/RectTransform.h"

#include "support/EngineTest.h"
#include "support/Matchers.h"

using namespace Engine;

using Rectangles = EngineTest;

TEST_F(Rectangles, StretchWithAndHangFromTheirAnchors) {
    const Ref<RectTransform> root = Spawn<RectTransform>();
    root->SizeDelta = {400, 800};

    auto& header = root->Object().AddChild("header").AddComponent<RectTransform>();
    header.AnchorMin = {0, 1};
    header.AnchorMax = {1, 1};
    header.Pivot = {0, 1};
    header.SizeDelta = {-40, 60};
    header.AnchoredPosition = {20, -10};
    auto& title = header.Object().AddChild("title").AddComponent<RectTransform>();

    // Placing the title alone must place the header above it as well.
    title.Place();

    // The width is 400 - 40 = 360. The header's top left corner lies at (-200 + 20, 400 - 10), and
    // the title sits at the header's centre, 30 points below its top.
    EXPECT_EQ(header.LocalRect(), (Rect{.Min = {0, -60}, .Size = {360, 60}}));
    EXPECT_THAT(header.Object().Transform.Position(), IsNear(Vec3(-180, 390, 0)));
    EXPECT_THAT(title.Object().Transform.Position(), IsNear(Vec3(0, 360, 0)));
}
