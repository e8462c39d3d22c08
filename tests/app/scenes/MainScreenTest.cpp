#include "app/backends/Backends.h"
#include "shell/screens/UIGame.h"
#include "support/GameWindow.h"

#include <gmock/gmock.h>

namespace {

/// The game in a window without a display, on its lobby's main screen against the local backend. The test leaves
/// a picture of the screen in the build folder.
class MainScreen : public GameWindowTest {
protected:
    MainScreen() { LoadGame(); }

    ~MainScreen() override { Snapshot(TestName()); }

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
