/*
 * Walks a screen manager through start-up, stacking, going back and fading, on five bare screens
 * and one overlay. Each screen has a child that notes the messages it hears, so the journal shows
 * which screens were hidden, shown or refreshed, and in which order. StackScreen and Back swap
 * screens within the call, while GotoScreen may fade and swap in a later frame. Most tests begin
 * with Main shown and an empty journal; the start-up test makes its manager early to watch the
 * first screen appear.
 */
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "widgets/InitOrder.h"
#include "widgets/UIAndroidBackButton.h"
#include "widgets/UIScreenManager.h"

using namespace Engine;

namespace {

/// Notes the messages that its screen hears, as "Name:Message".
class Listener : public Component {
public:
    explicit Listener(Journal journal) {
        for (const char* message : {"OnScreenShow", "OnScreenHide", "OnScreenRefresh"}) {
            // Keeping the bare pointer works because it points at a string literal. The parent's
            // name is read when the message arrives.
            Receive(message, [this, journal, message] { journal.Note(Object().Parent()->Name + ":" + message); });
        }
    }
};

class ScreenManager : public InterfaceTest {
protected:
    ScreenManager() {
        for (const char* name : {"Main", "Playscreen", "Chat", "FriendsList", "Rules"}) {
            SceneObject& screen = AddRect(canvas->Object(), name, {100, 100}).Object();
            screen.AddComponent<UIScreen>();
            screen.AddChild("Listener").AddComponent<Listener>(journal);
        }
        SceneObject& overlay = AddRect(canvas->Object(), "Fade", {390, 780}).Object();
        overlay.AddComponent<Picture>();
        fade = overlay.AddComponent<CanvasGroup>();
        fade->Alpha = 0;
        fade->BlocksInput = false;
    }

    void StartManager(std::string_view initialScreen = "Main") {
        manager = Spawn<UIScreenManager>();
        manager->fadeOverlay = fade;
        manager->InitialScreen = Screen(initialScreen);
    }

    void SetUp() override {
        // GoogleTest calls this after the constructors, so a manager made by the derived fixture
        // is already there, and its start-up is left for the test to run. Otherwise four frames
        // bring up Main, and its show message is dropped.
        if (!manager) {
            StartManager();
            Frames(4);
            journal.Take();
        }
    }

    static Ref<UIScreen> Screen(std::string_view name) { return UIScreenManager::FindScreenByName(name); }

    std::string Shown() const { return manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Name() : "none"; }

    Journal journal;
    Ref<CanvasGroup> fade;
    Ref<UIScreenManager> manager;
    std::vector<Connection> connections;
};

/// Starts its manager itself.
class ScreenManagerStartUp : public ScreenManager {
protected:
    ScreenManagerStartUp() { StartManager("Chat"); }
};

} // namespace

TEST_F(ScreenManagerStartUp, ShowsTheFirstScreenOnceStartUpHasGotToStepOne) {
    for (const Ref<UIScreen>& screen : UIScreen::InstancesAll()) {
        EXPECT_FALSE(screen->IsVisible()) << screen->Name();
    }
    Frame();
    EXPECT_EQ(InitOrder::Instance()->Step(), 0);
    EXPECT_EQ(Shown(), "none");
    Frames(3);
    EXPECT_EQ(InitOrder::Instance()->Step(), 1);
    EXPECT_EQ(Shown(), "Chat");
    EXPECT_TRUE(Screen("Chat")->IsVisible());
    EXPECT_FALSE(Screen("Main")->IsVisible());
    EXPECT_EQ(journal.Take(), "Chat:OnScreenShow");
}

TEST_F(ScreenManager, StacksScreensAndGoesBackWithTheBackKey) {
    EXPECT_EQ(Shown(), "Main");
    manager->StackScreen(Screen("FriendsList"));
    manager->StackScreen(Screen("FriendsList"));
    manager->StackScreen(Screen("Chat"));
    EXPECT_EQ(journal.Take(), "Main:OnScreenHide FriendsList:OnScreenShow FriendsList:OnScreenHide Chat:OnScreenShow");
    // Main, then FriendsList: stacking the screen already shown adds nothing, so three calls leave
    // two entries.
    ASSERT_EQ(manager->stack.size(), 2);

    // Only the shown screen's back button hears the key.
    for (const char* name : {"Chat", "FriendsList"}) {
        SceneObject& back = AddRect(Screen(name)->Object(), "Back", {48, 48}).Object();
        back.AddComponent<Picture>();
        back.AddComponent<UIAndroidBackButton>();
        connections.push_back(back.AddComponent<Button>().Clicked.Connect([this] { manager->Back(); }));
    }
    // If both buttons heard the key, this one stroke would go back twice, to Main.
    Stroke(Key::Escape);
    EXPECT_EQ(Shown(), "FriendsList");
    Stroke(Key::Escape);
    EXPECT_EQ(Shown(), "Main");
    EXPECT_TRUE(manager->stack.empty());
    // With an empty stack, going back keeps the screen and sends no message.
    manager->Back();
    EXPECT_EQ(Shown(), "Main");
    EXPECT_EQ(journal.Take(), "Chat:OnScreenHide FriendsList:OnScreenShow FriendsList:OnScreenHide Main:OnScreenShow");

    // Going back from the rules keeps the play screen from replaying.
    manager->showInitialReplay = true;
    manager->StackScreen(Screen("Rules"));
    manager->Back();
    EXPECT_FALSE(manager->showInitialReplay);
}

TEST_F(ScreenManager, FadesBetweenTheLobbyAndThePlayScreenWithInputBlockedUntilTheNewScreenShowsThrough) {
    bool isCalledBack = false;
    manager->StackScreen(Screen("FriendsList"));
    manager->Back();
    // Put there by hand to show that the change to the play screen empties the stack.
    manager->stack.push_back(Screen("Chat"));
    journal.Take();
    manager->GotoScreen(Screen("Playscreen"), [&] {
        journal.Note("callback");
        isCalledBack = true;
    });
    EXPECT_TRUE(fade->BlocksInput);
    // After 15 frames the overlay is more than half opaque but Main is still shown. After 32 the
    // screens have swapped and the callback has run, long before the fade ends.
    Frames(15);
    EXPECT_EQ(Shown(), "Main");
    EXPECT_GT(fade->Alpha, 0.5f);
    Frames(17);
    EXPECT_EQ(Shown(), "Playscreen");
    EXPECT_EQ(journal.Take(), "Main:OnScreenHide Playscreen:OnScreenShow callback");
    EXPECT_TRUE(manager->stack.empty());
    EXPECT_TRUE(manager->showInitialReplay);

    // After 82 frames the overlay is still opaque and blocking; after 96 it is partly clear and
    // lets input through; after 127 it is gone.
    Frames(50);
    EXPECT_FLOAT_EQ(fade->Alpha, 1);
    EXPECT_TRUE(fade->BlocksInput);
    // The new screen takes taps as soon as it shows through.
    Frames(14);
    EXPECT_GT(fade->Alpha, 0);
    EXPECT_LT(fade->Alpha, 1);
    EXPECT_FALSE(fade->BlocksInput);
    Frames(31);
    EXPECT_FLOAT_EQ(fade->Alpha, 0);
    EXPECT_FALSE(fade->BlocksInput);
    EXPECT_TRUE(isCalledBack);
}

TEST_F(ScreenManager, AScreenGoneToOverAnotherGoesBackToIt) {
    manager->StackScreen(Screen("Chat"));
    // Leaves only Rules on the stack: the Main entry from before is dropped, so one Back empties
    // it.
    manager->GotoScreenOver(Screen("FriendsList"), Screen("Rules"));
    Frames(5);
    EXPECT_EQ(Shown(), "FriendsList");
    manager->Back();
    EXPECT_EQ(Shown(), "Rules");
    EXPECT_TRUE(manager->stack.empty());
}

TEST_F(ScreenManager, GoingToTheShownScreenRefreshesItAndKeepsTheStack) {
    manager->stack.push_back(Screen("Chat"));
    manager->GotoScreen(Screen("Main"), [&] { journal.Note("callback"); });
    // Longer than the 127 frames within which the fade above ends, so a late swap or callback
    // would show. The callback is not run for a screen already shown.
    Frames(200);
    EXPECT_EQ(journal.Take(), "Main:OnScreenRefresh");
    EXPECT_EQ(manager->stack.size(), 1);
    EXPECT_FALSE(fade->BlocksInput);
}

TEST_F(ScreenManager, ChangesElsewhereAndDuringTheTutorialDoNotFade) {
    struct Case {
        const char* From;
        bool IsTutorial;
        // What `showInitialReplay` must be after the change.
        bool Replays;
    };
    for (const Case& change :
         {Case{"Chat", false, false}, Case{"FriendsList", false, true}, Case{"Main", true, true}}) {
        manager->StackScreen(Screen(change.From));
        manager->IsTutorialActive = [&] { return change.IsTutorial; };
        manager->GotoScreen(Screen("Playscreen"));
        EXPECT_EQ(Shown(), "Playscreen") << change.From;
        EXPECT_FALSE(fade->BlocksInput) << change.From;
        EXPECT_EQ(manager->showInitialReplay, change.Replays) << change.From;
        manager->GotoScreen(Screen("Main"));
        // Cleared before the loop moves on, because the function refers to this case. The frames
        // then let a fade back to Main finish before the next one.
        manager->IsTutorialActive = {};
        Frames(200);
    }
}
