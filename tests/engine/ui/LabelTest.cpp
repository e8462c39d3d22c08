#include "engine/ui/Label.h"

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
