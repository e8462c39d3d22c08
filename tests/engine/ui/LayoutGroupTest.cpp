/*
 * Checks where a layout group puts its children and how large it makes them and itself. Each test
 * adds children to the fixture's group of 200 by 300 points, sets the group's options, runs the
 * canvas layout and compares the resulting rectangles. Positions are read through Placed, which
 * measures from the group's bottom left corner, so a column's first child has the highest y.
 * Nothing is up to date until the layout has run, so it is run again after an option changes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Label.h"
#include "support/InterfaceTest.h"
#include "support/Matchers.h"

using namespace Engine;

namespace {

class LayoutGroups : public InterfaceTest {
protected:
    /// The rectangle in points, from the bottom left of the group's rectangle.
    Rect Placed(const RectTransform& child) const {
        // A transform's position is that of its pivot, so adding the child's own Min leads to its
        // bottom left corner, and subtracting the group's Min moves the origin to the group's
        // corner. For a child of 50 by 30 with its pivot at (-65, 130) in the group: -65 - 25 +
        // 100 = 10 and 130 - 15 + 150 = 265.
        const Rect own = child.LocalRect();
        const Vec3 at = group->Object().Transform.InverseTransformPoint(child.Object().Transform.Position());
        return {.Min = Vec2(at) + own.Min - group->Object().GetComponent<RectTransform>()->LocalRect().Min,
                .Size = own.Size};
    }

    RectTransform& Child(Vec2 size) { return AddRect(group->Object(), "child", size); }

    Ref<LayoutGroup> group = AddRect(canvas->Object(), "group", {200, 300}).Object().AddComponent<LayoutGroup>();
};

} // namespace

TEST_F(LayoutGroups, StackAColumnFromTheTopInsideThePadding) {
    group->Padding = {.Left = 10, .Right = 20, .Top = 5, .Bottom = 5};
    group->Spacing = 4;
    RectTransform& first = Child({50, 30});
    RectTransform& skipped = Child({50, 30});
    // An inactive child takes up neither its height nor a spacing.
    skipped.Object().SetActive(false);
    RectTransform& wide = Child({50, 20});
    // A pivot away from the centre must not shift the rectangle, only the position that is stored
    // for it.
    wide.Pivot = {0, 1};
    canvas->Layout();
    // From the top: 300 - 5 - 30 = 265, and then 265 - 4 - 20 = 241 for the next child.
    EXPECT_EQ(Placed(first), (Rect{.Min = {10, 265}, .Size = {50, 30}}));
    EXPECT_EQ(Placed(wide), (Rect{.Min = {10, 241}, .Size = {50, 20}}));

    // Across the column the children now fill 200 - 10 - 20 = 170 points.
    group->ExpandAcross = true;
    group->ChildAlignment = {0.5f, 0.5f};
    canvas->Layout();
    // 54 points of content in the middle of the 290 inside the padding.
    EXPECT_EQ(Placed(first), (Rect{.Min = {10, 147}, .Size = {170, 30}}));
    // (290 - 54) / 2 = 118 points stay free below the content, and the bottom padding of 5 makes
    // 123. The first child stands 20 + 4 higher, at 147.
    EXPECT_EQ(Placed(wide), (Rect{.Min = {10, 123}, .Size = {170, 20}}));
}

TEST_F(LayoutGroups, ShareWhatARowLeavesAmongFlexibleChildren) {
    group->Direction = LayoutDirection::Row;
    group->Spacing = 10;
    group->ExpandAcross = true;
    RectTransform& icon = Child({48, 48});
    RectTransform& wide = Child({0, 0});
    wide.Object().AddComponent<LayoutElement>().Flexible = 1;
    RectTransform& wider = Child({0, 0});
    auto& element = wider.Object().AddComponent<LayoutElement>();
    element.Flexible = 3;
    element.PreferredSize = {12, -1};
    canvas->Layout();
    EXPECT_EQ(Placed(icon), (Rect{.Min = {0, 0}, .Size = {48, 300}}));
    // 200 - 48 - 12 - 20 = 120 left over: a quarter and three quarters.
    EXPECT_EQ(Placed(wide), (Rect{.Min = {58, 0}, .Size = {30, 300}}));
    // The share is added to the preferred width: 12 + 90 = 102, which ends exactly at 200.
    EXPECT_EQ(Placed(wider), (Rect{.Min = {98, 0}, .Size = {102, 300}}));
}

TEST_F(LayoutGroups, FitTheirContentAndTheHeightOfWrappedText) {
    group->ExpandAcross = true;
    group->FitHeight = true;
    group->Padding = {.Top = 8, .Bottom = 8};
    auto& label = Child({0, 0}).Object().AddComponent<Label>();
    label.Text = "four words that wrap";
    auto& nested = Child({0, 0}).Object().AddComponent<LayoutGroup>();
    nested.Direction = LayoutDirection::Row;
    AddRect(nested.Object(), "a", {30, 40});
    AddRect(nested.Object(), "b", {30, 10});
    RectTransform& ignored = Child({5, 5});
    ignored.Object().AddComponent<LayoutElement>().IgnoresLayout = true;
    // The label starts without a size, so what is measured below comes from the layout.
    label.Object().GetComponent<RectTransform>()->SizeDelta = {0, 0};

    // The width is given and the height follows from it, since the text has to know its width
    // before it can wrap.
    group->Object().GetComponent<RectTransform>()->SizeDelta.x = 100;
    canvas->Layout();
    // At 8 points a character, "four words" and "that wrap" fit 100 points one line each: two lines of 19.2.
    EXPECT_THAT(label.LocalRect().Size, IsNear(Vec2(100, 39)));
    EXPECT_THAT(nested.Object().GetComponent<RectTransform>()->LocalRect().Size, IsNear(Vec2(100, 40)));
    // 8 + 39 + 40 + 8 = 95: the text's 38.4 points round up to 39, and the nested row is as high
    // as its tallest child. The ignored child adds nothing.
    EXPECT_THAT(group->Object().GetComponent<RectTransform>()->LocalRect().Size, IsNear(Vec2(100, 95)));
    EXPECT_EQ(ignored.LocalRect().Size, Vec2(5));
}

TEST_F(LayoutGroups, MeasureWrappedTextBesideAnIconAtTheWidthItWillGet) {
    group->ExpandAcross = true;
    group->FitHeight = true;
    auto& row = Child({0, 0}).Object().AddComponent<LayoutGroup>();
    row.Direction = LayoutDirection::Row;
    row.Spacing = 20;
    AddRect(row.Object(), "icon", {30, 20});
    RectTransform& room = AddRect(row.Object(), "room", {0, 0});
    // The room has no width of its own and gets what the icon and the spacing leave: 130 - 30 - 20
    // = 80.
    room.Object().AddComponent<LayoutElement>().Flexible = 1;
    auto& column = room.Object().AddComponent<LayoutGroup>();
    column.ExpandAcross = true;
    auto& label = AddRect(room.Object(), "text", {0, 0}).Object().AddComponent<Label>();
    label.Text = "four words that wrap";

    group->Object().GetComponent<RectTransform>()->SizeDelta.x = 130;
    canvas->Layout();
    // 80 points beside the icon take "four words" and "that wrap" a line each: the row is as high as both lines.
    EXPECT_THAT(label.LocalRect().Size, IsNear(Vec2(80, 39)));
    // The row does not fit its own height; the outer group gives it the 39 points that its content
    // asks for, more than the icon's 20.
    EXPECT_THAT(row.Object().GetComponent<RectTransform>()->LocalRect().Size, IsNear(Vec2(130, 39)));
    EXPECT_THAT(group->Object().GetComponent<RectTransform>()->LocalRect().Size, IsNear(Vec2(130, 39)));
}
