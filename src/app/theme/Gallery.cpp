#include "app/theme/Gallery.h"

#include "app/theme/Palette.h"
#include "app/theme/Shapes.h"
#include "app/theme/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <fmt/core.h>

namespace Theme::Gallery {
namespace {

using Engine::SceneObject;

Engine::LayoutGroup& Group(SceneObject& object, Engine::LayoutDirection direction) {
    auto& group = object.AddComponent<Engine::LayoutGroup>();
    group.Direction = direction;
    group.Spacing = Spacing::Medium;
    group.ChildAlignment = {0, 0.5f};
    return group;
}

void Build() {
    SceneObject& root = Canvas("Gallery").Object();
    auto& page = root.AddChild("Page").AddComponent<Engine::RectTransform>();
    page.AnchorMin = Engine::Vec2(0);
    page.AnchorMax = Engine::Vec2(1);
    Engine::LayoutGroup& column = Group(page.Object(), Engine::LayoutDirection::Column);
    column.Padding = {
        .Left = Spacing::Margin, .Right = Spacing::Margin, .Top = Spacing::Large, .Bottom = Spacing::Margin};
    column.Spacing = Spacing::Small;
    column.ExpandAcross = true;
    SceneObject& top = page.Object();

    Heading(top, "Widgets");
    Body(top, "Buttons <b>in their states</b>: <color=#5FD3A0>ready</color> to press, and the last "
              "<color=#FF7A7A>disabled</color>.");
    PrimaryButton(top, "confirm");
    SecondaryButton(top, "rematch");
    PrimaryButton(top, "extra move").Interactable = false;

    SceneObject& icons = top.AddChild("Icons");
    icons.AddComponent<Engine::RectTransform>();
    Group(icons, Engine::LayoutDirection::Row).FitHeight = true;
    const Engine::Sprite dot = RoundedSprite(TouchTarget / 4, 0, 3);
    IconButton(icons, dot);
    IconButton(icons, dot).Interactable = false;
    Switch(icons).SetOn(true);
    Switch(icons);

    Engine::Picture& card = Card(top);
    Engine::LayoutGroup& inside = Group(card.Object(), Engine::LayoutDirection::Column);
    inside.Padding = {
        .Left = Spacing::Medium, .Right = Spacing::Medium, .Top = Spacing::Small, .Bottom = Spacing::Small};
    inside.Spacing = 0;
    inside.ExpandAcross = inside.FitHeight = true;
    Engine::Label& name = Body(card.Object(), "Bartholomew Maximilian Fitzgerald-Hawthorne, the Unbeaten");
    name.IsRich = false;
    name.Wrap = false;
    name.Style.Weight = Engine::FontWeight::Bold;
    Quiet(card.Object(), "rating: 1488");

    Field(top, "Name");
    Field(top, "Password").IsPassword = true;

    SceneObject& list = top.AddChild("List");
    list.AddComponent<Engine::RectTransform>();
    auto& room = list.AddComponent<Engine::LayoutElement>();
    room.Flexible = 1;
    room.PreferredSize.y = 0;
    Engine::ScrollRect& scroll = ScrollList(list);
    for (int game = 1; game <= 20; ++game) {
        SecondaryButton(scroll.Content->Object(), fmt::format("Game {}", game));
    }
}

} // namespace

void Register() {
    Engine::Scene::Register(SceneName, Build);
}

} // namespace Theme::Gallery
