#include "app/scenes/GameScene.h"
#include "app/theme/Typefaces.h"
#include "engine/core/Input.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "shell/screens/AdLogic.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "widgets/UIScreenManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

using testing::ElementsAre;

namespace {

struct DataFolder {
    TempFolder Folder;
};

/// The game in a window without a display, on its advert screen.
class AdScreen : DataFolder, public EngineTest {
protected:
    AdScreen() : EngineTest({.PersistentDataPath = Folder.Path}) {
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
        Frames(5);
    }

    ~AdScreen() override { Engine::UseUrlOpener({}); }

    /// Goes to the screen and waits until the fade is over.
    void Show(std::string_view name) {
        UIScreenManager& manager = *UIScreenManager::Instance();
        manager.GotoScreen(UIScreenManager::FindScreenByName(name));
        Frame();
        EXPECT_TRUE(FramesUntil([&] { return !manager.fadeOverlay->BlocksInput; }));
    }

    static Engine::SceneObject& Find(std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName("InterstitialAd")->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    std::string Countdown() { return Find("Body/Countdown").GetComponent<Engine::Label>()->Text; }

    /// Clicks the middle of an object of the advert screen, where the last layout put it.
    void Click(std::string_view path) {
        Engine::SceneObject& object = Find(path);
        Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
        canvas.Layout();
        const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
        const glm::mat3 toPixels = canvas.ToPixels(object);
        const Engine::Vec2 middle = Engine::Vec2(toPixels * glm::vec3(area.Min + area.Size / 2.0f, 1));
        Engine::Input::Inject(Engine::MouseMove{middle});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Frame();
    }

    void Snapshot(const std::string& name) {
        const std::filesystem::path folder = VORN_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        Engine::Screen().RequestedCaptures.push_back(folder / (name + ".png"));
        window->Show(Engine::Graphics::Render());
    }

    std::vector<std::string> opened;
    std::unique_ptr<Engine::Sdl::Window> window;
};

TEST_F(AdScreen, TheAdvertCountsDownOpensItsPageAndCanBeSwitchedOff) {
    Show("InterstitialAd");
    const AdLogic& logic = *UIScreenManager::FindScreenByName("InterstitialAd")->Object().GetComponent<AdLogic>();
    const Engine::Button& next = *Find("Body/continue").GetComponent<Engine::Button>();
    EXPECT_FALSE(next.IsInteractable());
    EXPECT_THAT(Countdown(), testing::MatchesRegex("0:0[1-5]"));
    EXPECT_EQ(Find("Body/Name").GetComponent<Engine::Label>()->Text, logic.selectedAd.gameName);

    Click("Body/Advert");
    EXPECT_THAT(opened, ElementsAre(logic.selectedAd.urlGeneric));

    Frames(60, 0.1);
    EXPECT_EQ(Countdown(), "0:00");
    EXPECT_TRUE(next.IsInteractable());
    Snapshot("InterstitialAd");

    Click("Body/no more adverts");
    EXPECT_EQ(Engine::Preferences::GetString("AdsDisabledByPlayer"), "true");
    EXPECT_TRUE(FramesUntil([] { return UIScreenManager::Instance()->GetVisibleScreen()->Name() == "Playscreen"; }));
}

} // namespace
