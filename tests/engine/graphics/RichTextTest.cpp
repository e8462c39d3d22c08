/*
 * Checks how marked-up text is split into styled runs, and how text that must not be read as
 * markup is kept whole. Parse starts from a base style and changes it tag by tag; Literal skips
 * the tags, and Escape prepares text to be placed inside markup that Parse will read.
 */
#include "engine/graphics/TextLayout.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

const TextStyle Base{.Size = 10};
const TextStyle Bold{.Size = 10, .Weight = FontWeight::Bold};
const TextStyle Red{.Size = 10, .Color = {1, 0, 0, 1}};
const TextStyle Big{.Size = 20.5f};
const TextStyle Green{.Size = 10, .Color = {0, 0.5f, 0, 1}};

struct Case {
    const char* Text;
    std::vector<TextRun> Runs;
};

} // namespace

// Neighbouring runs of equal style are joined, and tags that are unknown, malformed or unclosed
// stay in the text. Percentages apply to the enclosing size: 75% of 10 is 7.5, and 50% inside that
// is 3.75. Tags may overlap, so closing bold leaves an open colour in force.
TEST(RichText, ReadsItsTagsAndLeavesAnythingElseAsText) {
    const std::vector<Case> cases = {
        {"plain", {{"plain", Base}}},
        {"a <b>bold</b> word", {{"a ", Base}, {"bold", Bold}, {" word", Base}}},
        {"<color=#f00>red</color><color=#FF0000>red</color>", {{"redred", Red}}},
        {"<color=#ff000080>half</color>", {{"half", {.Size = 10, .Color = {1, 0, 0, 128 / 255.0f}}}}},
        {"<size=20.5>big</size>", {{"big", Big}}},
        {"a<size=75%>b<size=\"50%\">c</size></size>", {{"a", Base}, {"b", {.Size = 7.5f}}, {"c", {.Size = 3.75f}}}},
        {"<color=\"green\">^</color><color=green>^</color><color=\"#f00\">v</color>", {{"^^", Green}, {"v", Red}}},
        {"<color=\"teal\">x</color><size=%>y</size><size=-5%>z</size>",
         {{"<color=\"teal\">x</color><size=%>y</size><size=-5%>z</size>", Base}}},
        {"<b><color=#f00>both</b> red</color>",
         {{"both", {.Size = 10, .Color = {1, 0, 0, 1}, .Weight = FontWeight::Bold}}, {" red", Red}}},
        {"<b>1<b>2</b>3</b>", {{"123", Bold}}},
        {"one<br>two\nthree<br/>", {{"one\ntwo\nthree\n", Base}}},
        {"<i>not ours</i>", {{"<i>not ours</i>", Base}}},
        {"<b>never closed", {{"<b>never closed", Base}}},
        {"<b>a</b></b>", {{"a", Bold}, {"</b>", Base}}},
        {"<size=huge>x</size> <size=0>y</size> <size=nan>n</size> <color=#12>z</color>",
         {{"<size=huge>x</size> <size=0>y</size> <size=nan>n</size> <color=#12>z</color>", Base}}},
        {"1 < 2 <b>and</b> 3 > 2 <", {{"1 < 2 ", Base}, {"and", Bold}, {" 3 > 2 <", Base}}},
        {"<<b>x</b>", {{"<", Base}, {"x", Bold}}},
        {"", {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RichText::Parse(each.Text, Base), each.Runs) << each.Text;
    }
}

TEST(RichText, TakesPlayersTextLiterally) {
    EXPECT_EQ(RichText::Literal("<b>Mira</b><br>", Base), (std::vector<TextRun>{{"<b>Mira</b><br>", Base}}));
    // Empty text gives no run at all, rather than one empty run.
    EXPECT_TRUE(RichText::Literal("", Base).empty());
}

TEST(RichText, ShowsEscapedTextAsItStandsBesideItsOwnTags) {
    for (const char* written : {"<b>Mira</b>", "a &lt; b & c", "&amp;lt;<br>", "<<b>x</b>", "plain"}) {
        // The escaped text stands between real tags, so the result must be a single bold run equal
        // to what was written. Text that already holds "&lt;" must come back with those four
        // characters, not as "<".
        EXPECT_EQ(RichText::Parse("<b>" + RichText::Escape(written) + "</b>", Base),
                  (std::vector<TextRun>{{written, Bold}}))
            << written;
    }
}

TEST(RichText, ColourNamesTakeTheShadesNamedForThem) {
    RichText::NameColor("green", {0.2f, 0.8f, 0.6f});
    const std::vector<TextRun> runs = RichText::Parse("<color=green>up</color>", Base);
    // Puts back the shade that the Green style expects, since the name is shared by later parses.
    // The run was parsed before this and keeps the colour it got then. Restoring ahead of the
    // assertions means a failure can't leave the changed shade behind.
    RichText::NameColor("green", Green.Color);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].Style.Color, (Color{0.2f, 0.8f, 0.6f}));
}
