#include "app/scenes/MenuScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/ui/Label.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIVersion.h"

namespace {

namespace Spacing = Theme::Spacing;

/// Room between two groups of items.
void Pause(Engine::SceneObject& column) {
    Engine::SceneObject& pause = column.AddChild("Pause");
    pause.AddComponent<Engine::RectTransform>();
    pause.AddComponent<Engine::LayoutElement>().PreferredSize = {0, Spacing::Medium};
}

} // namespace

MenuScreen MenuScreen::Build(Engine::SceneObject& parent) {
    MenuScreen menu;
    const FramedScreen frame = FramedScreen::Build(parent, "Menu", "Menu");
    Engine::SceneObject& screen = *frame.Screen;
    Engine::SceneObject& column = *frame.Body;
    Layout::Column(column, Spacing::Small).ExpandAcross = true;

    Theme::SecondaryButton(column, "how to play").Bind([] {
        if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
            manager->StackScreen(UIScreenManager::FindScreenByName("Rules"));
        }
    });
    menu.Ranked = Theme::SecondaryButton(column, "ranked");
    menu.Notifications = Theme::SecondaryButton(column, "notifications");
    Engine::Button& giveUp = Theme::SecondaryButton(column, "give up");

    Pause(column);
    Theme::Quiet(column, "Community");
    menu.Forum = Theme::SecondaryButton(column, "forum");
    menu.ChatGroup = Theme::SecondaryButton(column, "chat group");
    menu.Channel = Theme::SecondaryButton(column, "news channel");

    Layout::Gap(column, "Rest", 1, Engine::LayoutDirection::Column);
    menu.LogOut = Theme::SecondaryButton(column, "log out");
    Engine::Label& version = Theme::Quiet(column, "");
    version.Horizontal = Engine::TextAlign::Center;
    version.Object().AddComponent<UIVersion>().Format = "Build {0}";

    // Over the rest of the screen.
    menu.GiveUp = Theme::PopupDialog(screen);
    const auto close = [popup = menu.GiveUp] { popup->Object().SetActive(false); };
    menu.GiveUp->Setup("Give up this match?", "Your opponent wins it, and it counts as a loss for you.", "give up",
                       close, "keep playing", close);
    menu.GiveUp->Object().SetActive(false);
    giveUp.Bind([popup = menu.GiveUp] { popup->Object().SetActive(true); });

    menu.Screen = screen.AddComponent<UIScreen>();
    return menu;
}
