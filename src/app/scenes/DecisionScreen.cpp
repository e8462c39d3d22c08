/*
 * Builds the entry screen from three blocks: the mascot and the words hang from the top edge, and
 * the actions stand on the bottom edge, so a taller screen only widens the space between them. The
 * buttons are returned without handlers, for the caller to bind.
 */
#include "app/scenes/DecisionScreen.h"

#include "app/scenes/Layout.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/Label.h"
#include "widgets/UIVersion.h"

namespace Spacing = Theme::Spacing;

DecisionScreen DecisionScreen::Build(Engine::SceneObject& parent) {
    constexpr float Face = 144;
    constexpr float Piece = 52;
    DecisionScreen decision;
    Engine::SceneObject& screen = Layout::Fill(parent, "Decision").Object();

    // The mascot between two of the other side's pieces, a little below its middle.
    Engine::SceneObject& art = Layout::Place(screen, "Mascot", {0.5f, 1}, {0, -128}, {270, Face}).Object();
    Theme::ArtPicture(art, "mascot-friendly", Engine::Vec2(Face));
    for (const float side : {-1.0f, 1.0f}) {
        Engine::Picture& piece = Theme::ArtPicture(art, "piece", Engine::Vec2(Piece), Theme::Colors::Other);
        auto& place = *piece.Object().GetComponent<Engine::RectTransform>();
        // Measured from the mascot's centre: x is 72 + 26 - 4 = 94 to either side and y is -72 +
        // 26 + 4 = -42. Each piece thus reaches 4 units over the mascot's side and ends 4 above
        // its bottom.
        place.AnchoredPosition = {side * (Face / 2 + Piece / 2 - 4), -Face / 2 + Piece / 2 + 4};
    }

    // The mascot's box ends 128 + 144 = 272 below the top, which leaves 28 free above the words.
    Engine::SceneObject& words = Layout::Place(screen, "Words", {0.5f, 1}, {0, -300}, {260, 120}).Object();
    Layout::Column(words, Spacing::Small).ExpandAcross = true;
    Engine::Label& name = Theme::Heading(words, "Vorn");
    name.Style.Size = Theme::TextSize::Title;
    // The heading was made for a smaller text size, so its height must follow the new one.
    name.Object().GetComponent<Engine::RectTransform>()->SizeDelta.y = Theme::TextSize::Title * 1.25f;
    name.Horizontal = Engine::TextAlign::Center;
    Engine::Label& tagline = Theme::Body(words, "Shove your way to the corners, one turn at a time.");
    tagline.Horizontal = Engine::TextAlign::Center;
    tagline.Style.Color = Theme::Colors::QuietText;

    constexpr float Inner = Theme::ReferenceSize.x - 2 * (Spacing::Margin + Spacing::Large);
    Engine::SceneObject& actions =
        Layout::Place(screen, "Actions", {0.5f, 0}, {0, Spacing::Margin + Spacing::Large}, {Inner, 160}).Object();
    Engine::LayoutGroup& column = Layout::Column(actions, Spacing::Medium);
    column.ExpandAcross = true;
    column.ChildAlignment = {0.5f, 0};
    decision.New = Theme::PrimaryButton(actions, "I'm new here");
    decision.LogIn = Theme::SecondaryButton(actions, "Log in");
    Engine::Label& version = Theme::Quiet(actions, "");
    version.Horizontal = Engine::TextAlign::Center;
    // The label starts empty, and UIVersion puts the build in place of {0}.
    version.Object().AddComponent<UIVersion>().Format = "Build {0}";

    decision.Screen = screen.AddComponent<UIScreen>();
    return decision;
}
