#include "app/scenes/GameScene.h"
#include "app/theme/Typefaces.h"
#include "engine/core/Input.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxSceneObjectExtension.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "widgets/UIScreenManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct DataFolder {
    TempFolder Folder;
};

/// The game in a window without a display, from its first screen through the account screens, driven by the mouse
/// and the keyboard. Each screen visited leaves a picture in the build folder.
class AccountScreens : DataFolder, public EngineTest {
public:
    ~AccountScreens() override { Engine::UseUrlOpener({}); }

protected:
    AccountScreens() : EngineTest({.PersistentDataPath = Folder.Path}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = std::make_unique<Engine::Sdl::Window>("Vorn", Engine::Vec2(390, 780));
        Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
        Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
        Engine::UseUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GameScene::Register();
        Engine::Scene::Load(GameScene::Name);
        Frames(10);
    }

    static std::string Shown() {
        const Engine::Ref<UIScreen> screen = UIScreenManager::Instance()->GetVisibleScreen();
        return screen ? screen->Name() : "none";
    }

    /// The button of the screen shown whose label reads `text`.
    static Engine::Button& ButtonOf(std::string_view text) {
        Engine::SceneObject& screen = UIScreenManager::Instance()->GetVisibleScreen()->Object();
        for (const Engine::Ref<Engine::Button>& button :
             QxSceneObjectExtension::EnumComponentsDeep<Engine::Button>(screen)) {
            const Engine::Ref<Engine::SceneObject> label = button->Object().FindChild("Label");
            if (label && label->GetComponent<Engine::Label>()->Text == text) {
                return *button;
            }
        }
        ADD_FAILURE() << "no button " << text << " on " << Shown();
        throw std::runtime_error("no such button");
    }

    /// Clicks the middle of the object, where the last layout put it.
    void Click(Engine::SceneObject& object) {
        Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
        canvas.Layout();
        const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
        const glm::mat3 toPixels = canvas.ToPixels(object);
        Engine::Input::Inject(Engine::MouseMove{Engine::Vec2(toPixels * glm::vec3(area.Min + area.Size / 2.0f, 1))});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frames(3);
    }

    void Click(std::string_view text) { Click(ButtonOf(text).Object()); }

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

    void TypeInto(const Engine::Ref<Engine::InputField>& field, std::string text) {
        Click(field->Object());
        Engine::Input::Inject(Engine::TextTyped{std::move(text)});
        Frames(2);
    }

    static std::string Face() {
        Engine::SceneObject& screen = UIScreenManager::Instance()->GetVisibleScreen()->Object();
        return screen.FindChild("Body/Mascot")->GetComponent<Engine::Picture>()->Sprite.Name;
    }

    void Snapshot(const std::string& name) {
        Frames(5);
        const std::filesystem::path folder = VORN_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        Engine::Screen().RequestedCaptures.push_back(folder / ("Account-" + name + ".png"));
        window->Show(Engine::Graphics::Render());
    }

    std::unique_ptr<Engine::Sdl::Window> window;
    std::vector<std::string> opened;
};

TEST_F(AccountScreens, FromTheConsentThroughLoginAndSignUp) {
    ASSERT_EQ(Shown(), "InterstitialPrivacy");
    Snapshot("InterstitialPrivacy");
    Click("accept");
    EXPECT_EQ(Shown(), "InterstitialPrivacy") << "inert until the switch is on";
    Click("read the privacy policy");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_THAT(opened[0], testing::EndsWith("/Docs/privacy.html"));
    EXPECT_TRUE(std::filesystem::exists(Engine::Resources::PathOf("Docs/privacy.html")));

    Click(*UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Body/Consent/Switch"));
    Click("accept");
    ASSERT_EQ(Shown(), "Decision");
    EXPECT_EQ(Engine::Preferences::GetString("PrivacyPolicyAccepted"), "true");
    Snapshot("Decision");

    Click("Log in");
    ASSERT_EQ(Shown(), "Login");
    const auto login = Fields();
    ASSERT_EQ(login.size(), 2U);
    EXPECT_TRUE(login[1]->IsPassword);
    TypeInto(login[0], "mira@example.org");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-grinning.svg"));
    Snapshot("Login");

    Click("sign up");
    ASSERT_EQ(Shown(), "Registration");
    const auto signUp = Fields();
    ASSERT_EQ(signUp.size(), 4U);
    TypeInto(signUp[0], "Mira");
    TypeInto(signUp[1], "mira@example.org");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-grinning.svg"));
    TypeInto(signUp[2], "secret12");
    TypeInto(signUp[3], "secret12");
    EXPECT_THAT(Face(), testing::EndsWith("mascot-amazed.svg"));
    Snapshot("Registration");

    // Back twice, to where the player came from.
    Click(*UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Header/icon-back"));
    EXPECT_EQ(Shown(), "Login");
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Escape});
    Frame();
    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Escape});
    Frames(3);
    EXPECT_EQ(Shown(), "Decision");
    Click("I'm new here");
    EXPECT_EQ(Shown(), "Registration");
}

TEST_F(AccountScreens, TheMenuHidesTheCommunityWithoutAddresses) {
    UIScreenManager::Instance()->StackScreen(UIScreenManager::FindScreenByName("Menu"));
    Frames(3);
    ASSERT_EQ(Shown(), "Menu");
    Engine::SceneObject& body = *UIScreenManager::Instance()->GetVisibleScreen()->Object().FindChild("Body");
    for (const Engine::Ref<Engine::Label>& label : QxSceneObjectExtension::EnumComponentsDeep<Engine::Label>(body)) {
        if (label->Object().IsActiveInHierarchy()) {
            EXPECT_THAT(label->Text, testing::Not(testing::AnyOf("Community", "forum", "chat group", "news channel")));
        }
    }
    EXPECT_TRUE(ButtonOf("log out").Object().IsActiveInHierarchy());
    Snapshot("Menu");
}

} // namespace
