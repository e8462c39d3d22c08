/*
 * Builds the menu as one column in a framed screen, with a hidden question about giving up over
 * it. Settings decide at build time which community links appear, while the buttons' actions look
 * up the screen manager or controller only when pressed. Giving up takes two steps: the menu's
 * button only opens the question, and the answer there calls the controller.
 */
#include "app/scenes/MenuScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "config/Settings.h"
#include "engine/ui/Label.h"
#include "shell/UIController.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIShownOverScreen.h"
#include "widgets/UIVersion.h"

namespace {

namespace Spacing = Theme::Spacing;

/// Room between two groups of items.
Engine::SceneObject& Pause(Engine::SceneObject& column) {
    // A real child with a height of its own; the column's spacing is added on both sides of it.
    Engine::SceneObject& pause = column.AddChild("Pause");
    pause.AddComponent<Engine::RectTransform>();
    pause.AddComponent<Engine::LayoutElement>().PreferredSize = {0, Spacing::Medium};
    return pause;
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

    // A link whose address is empty is hidden, and so is the heading when all of them are.
    const LinkSettings& links = Settings::Current()->Links;
    // With only Telegram set, for example, the pause, the heading and the news channel show, while
    // forum and chat group stay hidden.
    const bool hasCommunity = !links.Forum.empty() || !links.WhatsApp.empty() || !links.Telegram.empty();
    Pause(column).SetActive(hasCommunity);
    Theme::Quiet(column, "Community").Object().SetActive(hasCommunity);
    menu.Forum = Theme::SecondaryButton(column, "forum");
    menu.Forum->Object().SetActive(!links.Forum.empty());
    menu.Forum->Bind([] { UIController::Instance()->DoForum(); });
    menu.ChatGroup = Theme::SecondaryButton(column, "chat group");
    menu.ChatGroup->Object().SetActive(!links.WhatsApp.empty());
    menu.ChatGroup->Bind([] { UIController::Instance()->DoWhatsapp(); });
    menu.Channel = Theme::SecondaryButton(column, "news channel");
    menu.Channel->Object().SetActive(!links.Telegram.empty());
    menu.Channel->Bind([] { UIController::Instance()->DoTelegram(); });

    // Fills the rest of the height, which keeps logging out and the version at the bottom.
    Layout::Gap(column, "Rest", 1, Engine::LayoutDirection::Column);
    menu.LogOut = Theme::SecondaryButton(column, "log out");
    menu.LogOut->Bind([] { UIController::Instance()->DoLogout(); });
    Engine::Label& version = Theme::Quiet(column, "");
    version.Horizontal = Engine::TextAlign::Center;
    version.Object().AddComponent<UIVersion>().Format = "Build {0}";

    // Over the rest of the screen.
    menu.GiveUp = Theme::PopupDialog(screen);
    // Captures the reference by value, since the press comes after Build has returned and its
    // local variables are gone.
    const auto close = [popup = menu.GiveUp] { popup->Object().SetActive(false); };
    const auto abandon = [close] {
        // The question is hidden first, so it is already closed when the controller acts.
        close();
        UIController::Instance()->DoAbandon();
    };
    menu.GiveUp->Setup("Give up this match?", "Your opponent wins it, and it counts as a loss for you.", "give up",
                       abandon, "keep playing", close);
    menu.GiveUp->Object().SetActive(false);
    // Shows the same popup each time, as both answers hide it and do not destroy it.
    giveUp.Bind([popup = menu.GiveUp] { popup->Object().SetActive(true); });

    // Giving up is for the match on the play screen: from the lobby the menu offers none.
    auto& onlyOverMatch = screen.AddComponent<UIShownOverScreen>();
    onlyOverMatch.Target = giveUp.Object();
    onlyOverMatch.Under = "Playscreen";

    menu.Screen = screen.AddComponent<UIScreen>();
    return menu;
}
