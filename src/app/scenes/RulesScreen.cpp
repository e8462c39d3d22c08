/*
 * Fills a framed, scrolling column from a fixed table of rules. Each entry becomes an optional
 * picture, a heading, a text and an empty spacer, in the table's order, so a new rule needs only a
 * new entry. Nothing is kept or updated after the build.
 */
#include "app/scenes/RulesScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "widgets/UIScreen.h"

#include <string_view>

namespace {

// An empty Picture means a rule without a drawing. The views point at string literals, which live
// as long as the program.
struct Rule {
    std::string_view Picture;
    std::string_view Title;
    std::string_view Text;
};

constexpr Rule Rules[] = {
    {"rules-shove", "Shove a line",
     "Drag one of your pieces one square, in any of the eight directions. Every piece in line ahead of it moves "
     "along."},
    {"rules-outnumber", "Outnumber to push",
     "A line moves only if each run of one colour in it is longer than the run ahead: two push one, three push two. "
     "Nothing moves into a blocker."},
    {"rules-out", "Push them out",
     "Pieces shoved off the board or into a hole are out of the game. Each piece you lose earns you an extra move, "
     "one at a time: after a move of your turn, tap <b>extra move</b> to move once more."},
    {"rules-finish", "Cover the corners",
     "You win when your pieces cover all of your finish squares, the ones with your flag, or when your opponent has "
     "fewer than two pieces left."},
    {"", "Confirm your turn",
     "Your moves count once you confirm them; until then, undo takes them back. Add a sticker for your opponent, "
     "if you like."},
};

} // namespace

Engine::Ref<UIScreen> BuildRulesScreen(Engine::SceneObject& parent) {
    constexpr float PictureHeight = 120;
    const FramedScreen frame = FramedScreen::Build(parent, "Rules", "How to play");
    Engine::ScrollRect& scroll = Theme::ScrollList(*frame.Body);
    Engine::SceneObject& column = scroll.Content->Object();
    // Used unchecked, so the list's content must already carry a LayoutGroup.
    column.GetComponent<Engine::LayoutGroup>()->Spacing = Theme::Spacing::Small;
    for (const Rule& rule : Rules) {
        if (!rule.Picture.empty()) {
            // The box is wide, so that the height sets the scale: a drawing twice as wide as it is
            // tall comes out 240 by 120. The layout element asks the column for that same height.
            Engine::Picture& picture = Theme::ArtPicture(column, rule.Picture, {Theme::ReferenceSize.x, PictureHeight});
            picture.Object().AddComponent<Engine::LayoutElement>().PreferredSize.y = PictureHeight;
        }
        Theme::Heading(column, rule.Title);
        Theme::Body(column, rule.Text);
        // An empty child that sets rules further apart than the lines within one: the column's
        // small spacing falls on both sides of its medium height.
        Engine::SceneObject& pause = column.AddChild("Pause");
        pause.AddComponent<Engine::RectTransform>();
        pause.AddComponent<Engine::LayoutElement>().PreferredSize.y = Theme::Spacing::Medium;
    }
    return frame.Screen->AddComponent<UIScreen>();
}
