/*
 * Walks a new player from the consent screen through login and sign-up by injected clicks, text
 * and keys, and checks which screen is shown after each step. The fixture starts a local backend,
 * loads the game and collects the addresses the game asks to open. The helpers look up the visible
 * screen anew on each call, so they follow the game as it moves on, and they run a few frames
 * after input so that its effects are in place before the next check.
 */
#include "app/backends/Backends.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Picture.h"
#include "kit/QxSceneObjectExtension.h"
#include "playfield/Data.h"
#include "support/GameWindow.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

/// The game in a window without a display, from its first screen through the account screens, driven by the mouse
/// and the keyboard. Each screen visited leaves a picture in the build folder.
class AccountScreens : public GameWindowTest {
protected:
    // The opener records each address and returns true instead of opening a browser. It captures
    // this, which is why the destructor replaces it.
    AccountScreens() {
        Engine::UseUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Backends::StartLocal();
        LoadGame();
        Frames(5);
    }

    ~AccountScreens() override { Engine::UseUrlOpener({}); }

    /// Clicks the shown button that reads `text`, and lets what it started settle.
    void Click(std::string_view text) {
        const Engine::Ref<Engine::Button> button = FindButton(text);
        ASSERT_TRUE(button) << "no button " << text << " on " << ScreenShown();
        Click(button->Object());
    }

    // The qualified call is needed: the overloads here hide the base class's Click, and a plain
    // call would recurse.
    void Click(Engine::SceneObject& object) {
        GameWindowTest::Click(object);
        Frames(2);
    }

    /// The fields of the screen shown, from the top.
    static std::vector<Engine::Ref<Engine::InputField>> Fields() {
        Engine::SceneObject& screen = UIScreenManager::Instance()->GetVisibleScreen()->Object();
        std::vector<Engine::Ref<Engine::InputField>> fields;
        for (const Engine::Ref<Engine::InputField>& field :
             QxSceneObjectExtension::EnumComponentsDeep<Engine::InputField>(screen)) {
            fields.push_back(field);
        }
        return fields;
    }

    // The typed text names no field, so the click must come first to put the focus on the right
    // one.
    void TypeInto(const Engine::Ref<Engine::InputField>& field, std::string text) {
        Click(field->Object());
        Engine::Input::Inject(Engine::TextTyped{std::move(text)});
        Frames(2);
    }

    // Returns the sprite name of the mascot, which the tests compare by its ending, so the folder
    // in front does not matter.
    static std::string Face() {
        Engine::SceneObject& screen = UIScreenManager::Instance()->GetVisibleScreen()->Object();
        return screen.FindChild("Body/Mascot")->GetComponent<Engine::Picture>()->Sprite.Name;
    }

    void Snap(const std::string& name) {
        Frames(5);
        Snapshot("Account-" + name);
    }

    std::vector<std::string> opened;
};

TEST_F(AccountScreens, FromTheConsentThroughLoginAndSignUp) {
    ASSERT_EQ(ScreenShown(), "InterstitialPrivacy");
    Snap("InterstitialPrivacy");
    // The first press comes before the switch is on and must change nothing; the same button leads
    // on to "Decision" after the switch is clicked.
    Click("accept");
    EXPECT_EQ(ScreenShown(), "InterstitialPrivacy") << "inert until the switch is on";
    Click("read the privacy policy");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_THAT(opened[0], testing::EndsWith("/Docs/privacy.html"));
    EXPECT_TRUE(std::filesystem::exists(Engine::Resources::PathOf("Docs/privacy.html")));

    Click(*UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Body/Consent/Switch"));
    Click("accept");
    ASSERT_EQ(ScreenShown(), "Decision");
    EXPECT_EQ(Engine::Preferences::GetString("PrivacyPolicyAccepted"), "true");
    Snap("Decision");

    Click("Log in");
    ASSERT_EQ(ScreenShown(), "Login");
    const auto login = Fields();
    ASSERT_EQ(login.size(), 2U);
    EXPECT_TRUE(login[1]->IsPassword);
    TypeInto(login[0], "mira@example.org");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-grinning.svg"));
    Snap("Login");

    Click("sign up");
    ASSERT_EQ(ScreenShown(), "Registration");
    const auto signUp = Fields();
    // Four fields: name, address and the password twice. The mascot grins after the address and
    // looks amazed once both passwords are in.
    ASSERT_EQ(signUp.size(), 4U);
    TypeInto(signUp[0], "Mira");
    TypeInto(signUp[1], "mira@example.org");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-grinning.svg"));
    TypeInto(signUp[2], "secret12");
    TypeInto(signUp[3], "secret12");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-amazed.svg"));
    Snap("Registration");

    // Back twice, to where the player came from.
    Click(*UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Header/icon-back"));
    EXPECT_EQ(ScreenShown(), "Login");
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Escape});
    // A frame between press and release lets the game see the key held down before it goes up
    // again.
    Frame();
    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Escape});
    Frames(3);
    EXPECT_EQ(ScreenShown(), "Decision");
    Click("I'm new here");
    // Starting to play takes longer than a change of account screen, hence thirty frames with a
    // step of 0.1, about 3 seconds of game time.
    Frames(30, 0.1);
    EXPECT_EQ(ScreenShown(), "Playscreen") << "the newcomer learns by playing";
    EXPECT_TRUE(Data::Instance()->IsTutorialActive);
}

TEST_F(AccountScreens, TheMenuHidesTheCommunityWithoutAddresses) {
    UIScreenManager::Instance()->StackScreen(UIScreenManager::FindScreenByName("Menu"));
    Frames(3);
    ASSERT_EQ(ScreenShown(), "Menu");
    Engine::SceneObject& body = *UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Body");
    for (const Engine::Ref<Engine::Label>& label : QxSceneObjectExtension::EnumComponentsDeep<Engine::Label>(body)) {
        // Hidden entries may keep their labels in the tree, so just the labels that are active
        // along with all their parents are checked.
        if (label->Object().IsActiveInHierarchy()) {
            EXPECT_THAT(label->Text, testing::Not(testing::AnyOf("Community", "forum", "chat group", "news channel")));
        }
    }
    EXPECT_TRUE(FindButton("log out"));
    Snap("Menu");
}

} // namespace
