/*
 * Assembles the whole game and registers the scenes by name. Build puts the services and managers
 * on the "Match" object, then builds the screens under a canvas that stays inactive until
 * Bootstrap activates it. Buttons are wired here and not in the screens, since their handlers lead
 * from one screen to another or to a manager. ShellHooks gives the playfield the functions through
 * which it reaches the screens. The board is a scene of its own, known to the play screen by name.
 */
#include "app/scenes/GameScene.h"

#include "app/scenes/AdScreen.h"
#include "app/scenes/BoardScene.h"
#include "app/scenes/ChatScreen.h"
#include "app/scenes/DecisionScreen.h"
#include "app/scenes/FriendsScreen.h"
#include "app/scenes/LoginScreen.h"
#include "app/scenes/MainScreen.h"
#include "app/scenes/MenuScreen.h"
#include "app/scenes/PlayScreen.h"
#include "app/scenes/PrivacyScreen.h"
#include "app/scenes/QuickMatch.h"
#include "app/scenes/RegistrationScreen.h"
#include "app/scenes/RulesScreen.h"
#include "app/scenes/TutorialScreen.h"
#include "app/theme/Art.h"
#include "app/theme/Widgets.h"
#include "config/VornConfig.h"
#include "devtools/CheatKeys.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "kit/Cron.h"
#include "kit/QxObjectRecycler.h"
#include "playfield/Data.h"
#include "playfield/PlayfieldShell.h"
#include "playfield/RankingsManager.h"
#include "playfield/TextUpdater.h"
#include "shell/Bootstrap.h"
#include "shell/ChatManager.h"
#include "shell/FriendsManager.h"
#include "shell/UIController.h"
#include "shell/screens/UINotifications.h"
#include "shell/services/Notifications.h"
#include "shell/services/RemoteLog.h"
#include "shell/services/SplitTestConfig.h"
#include "shell/services/UISprites.h"
#include "widgets/FocusManager.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

namespace GameScene {
namespace {

/// Answers the play screen's questions about the screens around it while the game is loaded.
class ShellHooks : public Engine::Component {
public:
    Engine::Ref<Engine::EventSystem> Events;

    // The hooks are shared by the whole program and not owned by this component, so they must be
    // cleared when the game is unloaded.
    ~ShellHooks() override { PlayfieldShell::Clear(); }

private:
    void OnCreated() override {
        PlayfieldShell::ShowModal = [](const std::string& message, std::function<void()> onOk) {
            // Without a modal the message is dropped and onOk is not called.
            if (const Engine::Ref<UIModal> modal = UIModal::Instance()) {
                modal->Show(message, std::move(onOk));
            }
        };
        PlayfieldShell::GotoMain = [] {
            if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
                manager->GotoScreen(UIScreenManager::FindScreenByName("Main"));
            }
        };
        PlayfieldShell::ShowInitialReplay = [] {
            const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
            // With no manager the answer is no.
            return manager && manager->showInitialReplay;
        };
        PlayfieldShell::FadeAlpha = [] {
            const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
            // With no manager or no overlay this gives 0, the same as an overlay that is fully
            // transparent.
            return manager && manager->fadeOverlay ? manager->fadeOverlay->Alpha : 0.0f;
        };
        PlayfieldShell::IsOverInterface = [events = Events](Engine::Vec2 position) {
            return events && events->IsOverGraphic(position);
        };
        PlayfieldShell::WatchBusy = [](const Engine::Promise<>& work) { UIWorking::Watch(work); };
        // After a confirmed turn the lobby takes over, and opens the next match that waits for the player.
        PlayfieldShell::TurnWasSent = [] {
            if (const Engine::Ref<UIController> lobby = UIController::Instance()) {
                // Set before the change of screen, so that the lobby finds it in force when it is
                // shown.
                lobby->IsAutomaticallyOpenNextGame = true;
            }
            PlayfieldShell::GotoMain();
        };
    }
};

/// Opens `screen` over the current one, so that its back button returns there.
void Stack(const Engine::Ref<UIScreen>& screen) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->StackScreen(screen);
    }
}

/// The account screens, which the lobby's controller reads its fields from.
Engine::Ref<UIScreen> BuildAccountScreens(Engine::SceneObject& root, UIController& lobby) {
    const PrivacyScreen privacy = PrivacyScreen::Build(root);
    const DecisionScreen decision = DecisionScreen::Build(root);
    const LoginScreen login = LoginScreen::Build(root);
    const RegistrationScreen registration = RegistrationScreen::Build(root);
    // The tutorial takes the newcomer in place of the sign-up form while it is switched on.
    decision.New->Bind([form = registration.Screen, tutorial = BuildTutorialScreen(root)] {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        // Read at each press and not while building, because the screens are built before the
        // configuration is loaded.
        if (!VornConfig::global.IsTutorialEnabled) {
            Stack(form);
        } else if (manager) {
            // Unlike the form, which is stacked over this screen, the tutorial is gone to
            // directly, so there is no way back to the entry.
            manager->GotoScreen(tutorial);
        }
    });
    decision.LogIn->Bind([screen = login.Screen] { Stack(screen); });
    login.SignUp->Bind([screen = registration.Screen] { Stack(screen); });
    // The handlers below call through this handle without a test, so the controller has to live as
    // long as the buttons.
    const Engine::Ref<UIController> controller(&lobby);
    login.LogIn->Bind([controller] { controller->DoLogin(); });
    registration.SignUp->Bind([controller] { controller->DoRegister(); });
    lobby.inputLoginName = login.Mail;
    lobby.inputLoginPass = login.Password;
    lobby.inputSignupName = registration.Name;
    lobby.inputSignupMail = registration.Mail;
    lobby.inputSignupPass = registration.Password;
    lobby.inputSignupPassRepeat = registration.PasswordRepeat;
    // Only the privacy screen is handed back: it is where a normal start begins.
    return privacy.Screen;
}

/// The play screen's buttons that lead out of the match.
void WirePlayScreen(const PlayScreen& play, UIController& lobby) {
    const Engine::Ref<UIController> controller(&lobby);
    play.Back->Bind([] {
        if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
            // Looked up by name at the press, because "Main" is built only after this button is
            // wired.
            manager->GotoScreen(UIScreenManager::FindScreenByName("Main"));
        }
    });
    play.Next->Bind([controller] { controller->DoGoNextAfterGameEnd(); });
    play.Rematch->Bind([] {
        if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
            friends->ChallengeFromPlayscreen();
        }
    });
}

// The order matters in several places: services come before the screens that use them, the
// managers before the screens that are given to them, and the loop over the screens after the last
// of them.
void Build(bool isQuickMatch) {
    Engine::SceneObject& match = Engine::Scene::Create("Match");
    match.AddComponent<Data>();
    match.AddComponent<Cron>();
    match.AddComponent<QxObjectRecycler>();
    match.AddComponent<FocusManager>();
    // Before the screens, which register their named pictures.
    auto& sprites = match.AddComponent<UISprites>();
    sprites.Fallback = Theme::ArtSprite("picture-fallback", 128);
    sprites.Loading = Theme::ArtSprite("picture-loading", 128);
    sprites.Failed = Theme::ArtSprite("picture-failed", 128);
    // Whether adverts are shown at all is the switch AreAdsEnabled of the document "global-release".
    auto& adverts = match.AddComponent<SplitTestConfig>();
    adverts.Selection = SplitTestConfig::AdSelection::onceEveryGame;
    adverts.GamesWithoutAds = 3;
    adverts.AdChance = 0.25f;
    adverts.AdTimeOut = 600;
    match.AddComponent<Notifications>();
    match.AddComponent<::Log>();
    auto& start = match.AddComponent<Bootstrap>();
    // On the scene's root, so that they work whichever screen is shown.
    auto& friends = match.AddComponent<FriendsManager>();
    auto& chat = match.AddComponent<ChatManager>();

    // Wakes once the configuration is loaded.
    Engine::Canvas& canvas = Theme::Canvas("Interface");
    Engine::SceneObject& root = canvas.Object();
    // Switched off before anything is added to it, so that the screens' components do not become
    // active while the game is still half built.
    root.SetActive(false);
    start.ActivateInOrderAfter = {root};
    auto& manager = root.AddComponent<UIScreenManager>();
    manager.IsTutorialActive = [] {
        const Engine::Ref<Data> data = Data::Instance();
        // Before Data exists the tutorial counts as not active.
        return data && data->IsTutorialActive;
    };
    auto& ranked = root.AddComponent<RankingsManager>();
    ranked.Testing = false;
    ranked.Canvas = canvas;
    ranked.PopupPrefab = {"Ranked", [](Engine::SceneObject& prompt) {
                              // Anchors at opposite corners let the prompt cover the whole of its
                              // parent.
                              auto& area = prompt.AddComponent<Engine::RectTransform>();
                              area.AnchorMin = Engine::Vec2(0);
                              area.AnchorMax = Engine::Vec2(1);
                              Theme::PopupDialog(prompt);
                          }};

    // The controller sits on the match and not on the canvas, so it is there before the canvas
    // wakes. The account screens need it at once, to give it their fields.
    auto& lobby = match.AddComponent<UIController>();
    const Engine::Ref<UIScreen> privacy = BuildAccountScreens(root, lobby);
    const PlayScreen play = PlayScreen::Build(root, BoardName);
    WirePlayScreen(play, lobby);
    MainScreen::Build(root);
    const MenuScreen menu = MenuScreen::Build(root);
    menu.Ranked->Object().AddComponent<TextUpdater>();
    menu.Ranked->Bind([] {
        if (const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance()) {
            rankings->ToggleRanked();
        }
    });
    auto& notifications = menu.Notifications->Object().AddComponent<UINotifications>();
    notifications.Button = menu.Notifications;
    notifications.Text = menu.Notifications->Object().FindChild("Label")->GetComponent<Engine::Label>();
    // Each text tells the present state first and then what a press does, so TextEnable is the one
    // that says "off".
    notifications.TextEnable = "notifications off, turn on";
    notifications.TextDisable = "notifications on, turn off";
    menu.Notifications->Bind([toggle = Engine::Ref(notifications)] { toggle->Toggle(); });
    BuildRulesScreen(root);
    AdScreen::Build(root);
    FriendsScreen::Build(root, friends);
    ChatScreen::Build(root, chat);
    play.Chat->Bind([] {
        if (const Engine::Ref<ChatManager> instance = ChatManager::Instance()) {
            instance->ShowChatScreenFromPlayscreen();
        }
    });
    // The play screen's chat icon doubles as the unread sign: the manager gets the picture inside
    // the button.
    chat.SpeechBubblePlayscreen = play.Chat->Object().FindChild("Icon")->GetComponent<Engine::Picture>();
    // A restored session moves on to "Main" from there; the developer's quick match opens its board at once.
    manager.InitialScreen = isQuickMatch ? play.Screen : privacy;

    // The board's camera draws the ground under the play screen; every other screen has the canvas's own.
    const Engine::Ref<Engine::SceneObject> ground = root.FindChild("Ground");
    // The play screen gets the ground in its list of things to hide, every other screen in its
    // list of things to show. The loop sees only the children present now, so a screen added below
    // it would get neither. Children without a UIScreen, such as the ground, are passed over.
    for (const Engine::Ref<Engine::SceneObject>& child : root.Children()) {
        if (const Engine::Ref<UIScreen> screen = child->GetComponent<UIScreen>()) {
            (screen == play.Screen ? screen->HideSceneObjects : screen->ShowSceneObjects).push_back(ground);
        }
    }

    BuildTutorial(match, root, play.Screen);
    Theme::BusySpinner(root);
    Theme::Toast(root);
    Theme::ModalMessage(root);
    // Made after the loop above, so the ground is not tied to the overlays.
    manager.fadeOverlay = Theme::FadeOverlay(root);

    match.AddComponent<ShellHooks>().Events = root.GetComponent<Engine::EventSystem>();
    if (isQuickMatch) {
        // Added last, when the screens and managers that a match needs are in place.
        match.AddComponent<QuickMatch>();
    }
    // The cheat keys exist only in the editor.
    if (Engine::Application().IsEditor) {
        AddDeveloperKeys(match);
    }
}

} // namespace

void Build() {
    // The normal start; the overload with the flag is private to this file.
    Build(false);
}

void Register() {
    // Registering only stores a function under a name; the scene is built when that function runs.
    // The two game scenes differ in the flag alone, which chooses the first screen and adds the
    // QuickMatch component.
    Engine::Scene::Register(Name, [] { Build(false); });
    Engine::Scene::Register(QuickMatchName, [] { Build(true); });
    // The same name is given to PlayScreen::Build above, so the two must agree for the play screen
    // to find its board.
    Engine::Scene::Register(BoardName, [] {
        Engine::SceneObject& board = Engine::Scene::Create("Board");
        // The play screen shows the stickers, over the result.
        BuildBoard(board, PlayScreen::Framing(), false);
        // The play screen's backdrop shows through.
        board.FindChild("camera")->GetComponent<Engine::Camera>()->Background.reset();
    });
}

} // namespace GameScene
