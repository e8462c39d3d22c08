/*
 * Scrolls a clipped column of buttons by drag, fling and wheel, and checks the offset, the clicks
 * and the scroll bar. The content is 10 * 50 = 500 points high in a view of 200, so the offset
 * runs from 0 to 300 and grows as the content moves up. The view spans y = -100 to 100 around the
 * centre of the canvas, which is where the pointer positions come from.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Picture.h"
#include "support/InterfaceTest.h"

using namespace Engine;

namespace {

/// A view of 200 points high over a column of ten buttons of 50, the first at the top of the view.
class ScrollViews : public InterfaceTest {
protected:
    ScrollViews() {
        SceneObject& view = AddRect(canvas->Object(), "view", {300, 200}).Object();
        view.AddComponent<Picture>().Color = {0, 0, 0, 0};
        view.AddComponent<RectClip>();
        scroll = view.AddComponent<ScrollRect>();
        RectTransform& content = AddRect(view, "content", {0, 0});
        // Anchored and pivoted at the top edge, the content grows downwards as the layout fits its
        // height, and the first row stays at the top.
        content.AnchorMin = {0, 1};
        content.AnchorMax = content.Pivot = {1, 1};
        auto& column = content.Object().AddComponent<LayoutGroup>();
        column.ExpandAcross = column.FitHeight = true;
        for (int i = 0; i < 10; ++i) {
            auto& button = AddRect(content.Object(), "row", {0, 50}).Object().AddComponent<Button>();
            button.Object().AddComponent<Picture>();
            clicks.push_back(button.Clicked.Connect([this, i] { clicked.push_back(i); }));
        }
        scroll->Content = content;
        auto& bar = AddRect(view, "bar", {4, 0}).Object().AddComponent<ScrollBar>();
        bar.Handle = AddRect(bar.Object(), "handle", {4, 0});
        scroll->Bar = bar;
        // Lays everything out once, so that the tests start with a known content height.
        Frame();
    }

    Ref<ScrollRect> scroll;
    std::vector<int> clicked;
    std::vector<Connection> clicks;
};

} // namespace

TEST_F(ScrollViews, ScrollWhenDraggedAndClickNothingUnderTheDrag) {
    Press(At({0, -75}));
    for (const float y : {-50.0f, -25.0f, 0.0f, 25.0f}) {
        MoveTo(At({0, y}));
    }
    EXPECT_FLOAT_EQ(scroll->Offset().y, 100);
    // Resting before the release lets the speed die away; otherwise the content would coast on
    // past 100.
    Frames(10);
    Release();
    EXPECT_TRUE(clicked.empty());
    EXPECT_FLOAT_EQ(scroll->Range().y, 300);

    // The row under the top of the view is now the third.
    Tap(At({0, 75}));
    EXPECT_EQ(clicked, std::vector<int>{2});
    // The handle's size is 200 / 500, and its value 100 / 300. Its top edge stands at 1 - 1/3 * (1
    // - 0.4) = 0.8.
    EXPECT_FLOAT_EQ(scroll->Bar->Size, 0.4f);
    EXPECT_FLOAT_EQ(scroll->Bar->Value, 1 / 3.0f);
    EXPECT_FLOAT_EQ(scroll->Bar->Handle->AnchorMax.y, 0.8f);

    // What is scrolled out of the view takes no pointer.
    Tap(At({0, 125}));
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ScrollViews, CoastAfterAFlingAndStopAtTheEnd) {
    Drag(At({0, -75}), At({0, -35}), 2);
    const float released = scroll->Offset().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    Frames(10);
    EXPECT_GT(scroll->Offset().y, released);
    Frames(600);
    EXPECT_FLOAT_EQ(scroll->Offset().y, 300);
    EXPECT_EQ(scroll->Velocity(), Vec2(0));

    // Held still before it is let go, the content stays put.
    Press(At({0, -50}));
    // The content is at its end, so it is dragged down, the way that still has room.
    MoveTo(At({0, -90}));
    Frames(20);
    Release();
    const float held = scroll->Offset().y;
    Frames(10);
    EXPECT_FLOAT_EQ(scroll->Offset().y, held);
}

TEST_F(ScrollViews, FollowTheWheel) {
    // The wheel acts on what is under the pointer, so the pointer is put over the view first.
    Input::Inject(MouseMove{At({0, 0})});
    Input::Inject(MouseWheel{{0, -2}});
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset().y, 80);
    // Two steps moved 80 points, so five steps back would pass the start; the offset stops at 0.
    Input::Inject(MouseWheel{{0, 5}});
    Frame();
    EXPECT_FLOAT_EQ(scroll->Offset().y, 0);
}

TEST_F(ScrollViews, HideTheHandleWhileAllTheirContentFits) {
    const auto isHandleShown = [this] {
        // The layout has to run first, because the frame compares the content's new height with
        // the view.
        canvas->Layout();
        Frame();
        return scroll->Bar->Handle->Object().IsActive();
    };
    EXPECT_TRUE(isHandleShown());
    const std::vector<Ref<SceneObject>> rows = scroll->Content->Object().Children();
    for (std::size_t row = 4; row < rows.size(); ++row) {
        rows[row]->SetActive(false);
    }
    EXPECT_FALSE(isHandleShown()) << "four rows of 50 fit a view of 200";
    // A fifth row makes 250 points, more than the view holds.
    rows.back()->SetActive(true);
    EXPECT_TRUE(isHandleShown());
}
