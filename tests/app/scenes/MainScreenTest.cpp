#include "app/backends/Backends.h"
#include "app/scenes/GameScene.h"
#include "app/theme/Typefaces.h"
#include "backend/TApi.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/RenderPass.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "shell/screens/UIGame.h"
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

/// The game in a window without a display, on its lobby's main screen against the local backend. The test leaves
/// a picture of the screen in the build folder.
class MainScreen : DataFolder, public EngineTest {
public:
    MainScreen() : EngineTest({.PersistentDataPath = Folder.Path}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = std::make_unique<Engine::Sdl::Window>("Vorn", Engine::Vec2(390, 780));
        Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
        Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());
        GameScene::Register();
        Engine::Scene::Load(GameScene::Name);
        Frames(5);
    }

    ~MainScreen() override {
        const std::filesystem::path folder = VORN_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        Engine::Screen().RequestedCaptures.push_back(
            folder / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"));
        window->Show(Engine::Graphics::Render());
        if (TApi::IsInitialised()) {
            TApi::Shutdown();
        }
    }

protected:
    void Show() {
        UIScreenManager& manager = *UIScreenManager::Instance();
        manager.GotoScreen(UIScreenManager::FindScreenByName("Main"));
        Frame();
        EXPECT_TRUE(FramesUntil([&] { return !manager.fadeOverlay->BlocksInput; }));
        Frames(10, 0.05);
    }

    static Engine::SceneObject& Find(std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName("Main")->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    /// The rows' titles, top to bottom.
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const Engine::Ref<Engine::SceneObject>& row : Find("Games/Scroll List/Content").Children()) {
            if (row->IsActive()) {
                titles.push_back(row->GetComponent<UIGame>()->Text->Text);
            }
        }
        return titles;
    }

    std::unique_ptr<Engine::Sdl::Window> window;
};

} // namespace

TEST_F(MainScreen, ListsTheMatchAboveTheRowsThatStartNewOnes) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    Await(TApi::RequestGameRunFromRandom());
    TApi::Update();
    const std::vector<Tovaro::RunningGame> games = Await(TApi::ListRunningGames());
    ASSERT_EQ(games.size(), 1U);

    Show();
    EXPECT_TRUE(FramesUntil([] { return Titles().size() == 7; }));
    std::vector<std::string> expected(6, "Start Another Game");
    // Whoever moves first, the match and the start rows are all there; its place depends on whose turn it is.
    expected.insert(games[0].IsMyTurn ? expected.begin() : expected.end(), games[0].VisibleName());
    EXPECT_EQ(Titles(), expected);
    Frames(10, 0.05);
}
