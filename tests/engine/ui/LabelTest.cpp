#include "engine/ui/Label.h"

#include "engine/ui/LayoutGroup.h"
#include "support/InterfaceTest.h"

using namespace Engine;

using Labels = InterfaceTest;

TEST_F(Labels, ReadTagsOnlyInRichTextAndCutLongNamesToTheirRectangle) {
    auto& label = AddRect(canvas->Object(), "name", {80, 20}).Object().AddComponent<Label>();
    label.Text = "<b>Anna</b>";
    EXPECT_EQ(label.Layout().Glyphs.size(), 4);
    label.IsRich = false;
    EXPECT_EQ(label.Layout().Glyphs.size(), 10);

    // Ten characters of 8 points fill the 80; the eleventh makes way for "…".
    label.Text = "Bartholomew the Bold";
    label.Wrap = false;
    EXPECT_EQ(label.Layout().Glyphs.size(), 10);
    EXPECT_TRUE(label.Layout().IsTruncated);
    label.Wrap = true;
    EXPECT_EQ(label.PreferredSize(80), Vec2(80, 39));
    EXPECT_EQ(label.Layout().Glyphs.size(), 10);
}

TEST_F(Labels, ComingOnShowOnAScaledCanvasAreMeasuredAtItsScale) {
    // At one and a half pixels a point, 17 points round up to 26 pixels, and two lines take 41.6 points, where they
    // take 40.8 at one.
    Screen().Width = 585;
    Screen().Height = 1170;
    auto& column = AddRect(canvas->Object(), "card", {100, 0}).Object().AddComponent<LayoutGroup>();
    column.ExpandAcross = column.FitHeight = true;
    auto& label = AddRect(column.Object(), "text", {0, 0}).Object().AddComponent<Label>();
    label.Style.Size = 17;
    label.Wrap = true;
    label.Text = "four words that wrap";
    column.Object().SetActive(false);
    canvas->Layout();

    column.Object().SetActive(true);
    canvas->Layout();
    EXPECT_FALSE(label.Layout().IsTruncated);
    EXPECT_FLOAT_EQ(label.LocalRect().Size.y, 42);
}
