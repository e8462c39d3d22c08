#include "app/backends/Backends.h"
#include "config/VornConfig.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/RankingsManager.h"
#include "playfield/StickerManager.h"
#include "shell/ChatManager.h"
#include "shell/UIController.h"
#include "shell/accounts/ScriptedMatches.h"
#include "shell/screens/UIMainScreen.h"
#include "support/BoardPointer.h"
#include "support/GameWindow.h"
#include "tutorial/UITutorial.h"
#include "widgets/UIModal.h"
#include "widgets/UIToast.h"
#include "widgets/UIWorking.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct WindowSize {
    const char* Name;
    Engine::Vec2 Pixels;
};

/// Every screen of the game on the windows it is made for: the smallest phone, a phone at twice the points, and a
/// landscape tablet. On each screen every button can be tapped in its middle inside the window, no two of them
/// overlap, no text but a very long name is cut, and none is too small to read. A picture of each is left in the build
/// folder.
class WindowSizes : public GameWindowTest, public testing::WithParamInterface<WindowSize> {
protected:
    WindowSizes() : GameWindowTest(GetParam().Pixels) {}

    /// Opens `name` as the screen on show and waits for its fade.
    Engine::SceneObject& Goto(std::string_view name) {
        UIScreenManager& manager = *UIScreenManager::Instance();
        const Engine::Ref<UIScreen> screen = UIScreenManager::FindScreenByName(name);
        manager.GotoScreen(screen);
        Frame();
        EXPECT_TRUE(FramesUntil([&] { return !manager.fadeOverlay->BlocksInput; })) << name;
        Frames(10, 0.05);
        return screen->Object();
    }

    /// Checks the buttons and words of `layer`, the screen or the dialog on top, and takes a picture.
    void Look(const std::string& name, Engine::SceneObject& layer, bool waitsForWork = true) {
        Frames(10, 0.05);
        // What the screen waits for first, such as a chat's messages, is part of its picture.
        EXPECT_TRUE(!waitsForWork || FramesUntil([] { return !UIWorking::Instance()->IsWorking(); })) << name;
        Frames(10, 0.05);
        SCOPED_TRACE(name);
        Engine::Canvas& canvas = *layer.GetComponentInParent<Engine::Canvas>();
        canvas.Layout();
        const Engine::Rect window = canvas.Area();
        std::vector<std::pair<Engine::Ref<Engine::Button>, Engine::Rect>> placed;
        for (const Engine::Ref<Engine::Button>& button : layer.GetComponentsInChildren<Engine::Button>()) {
            // Rows of a list scroll out of the window, and a cover that takes the taps beside a card is as large as
            // the window.
            if (!button->Object().IsActiveInHierarchy() ||
                button->Object().GetComponentInParent<Engine::ScrollRect>()) {
                continue;
            }
            const Engine::Rect area = PixelsOf(canvas, button->Object());
            if (glm::all(glm::greaterThanEqual(area.Size + Slack, window.Size))) {
                continue;
            }
            const std::string& what = button->Object().Name;
            EXPECT_TRUE(Inside(area, window)) << what << " stands outside the window";
            const Engine::Ref<Engine::Graphic> hit = canvas.Hit(area.Min + area.Size / 2.0f);
            EXPECT_TRUE(hit && hit->Object().IsWithin(button->Object())) << what << " is covered in its middle";
            for (const auto& [other, otherArea] : placed) {
                if (!button->Object().IsWithin(other->Object()) && !other->Object().IsWithin(button->Object())) {
                    EXPECT_FALSE(Overlap(area, otherArea)) << what << " overlaps " << other->Object().Name;
                }
            }
            placed.emplace_back(button, area);
        }
        Snapshot(fmt::format("{}-{:02}-{}", GetParam().Name, ++pictures, name));
        for (const Engine::Ref<Engine::Label>& label : layer.GetComponentsInChildren<Engine::Label>()) {
            if (!label->Object().IsActiveInHierarchy() || label->Text.empty()) {
                continue;
            }
            // As drawn. The long name may end in an ellipsis; nothing else may.
            if (label->Text.find(LongName) == std::string::npos) {
                EXPECT_FALSE(label->Layout().IsTruncated) << "\"" << label->Text << "\" is cut";
            }
            EXPECT_GE(label->Style.Size * canvas.Scale(), LeastTextPixels)
                << "\"" << label->Text << "\" is too small to read";
        }
    }

    static Engine::Rect PixelsOf(const Engine::Canvas& canvas, const Engine::SceneObject& object) {
        const Engine::Rect local = object.GetComponent<Engine::RectTransform>()->LocalRect();
        const glm::mat3 toPixels = canvas.ToPixels(object);
        const Engine::Vec2 a(toPixels * glm::vec3(local.Min, 1));
        const Engine::Vec2 b(toPixels * glm::vec3(local.Min + local.Size, 1));
        return {.Min = glm::min(a, b), .Size = glm::abs(b - a)};
    }

    static bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
        return glm::all(glm::greaterThanEqual(inner.Min + Slack, outer.Min)) &&
               glm::all(glm::lessThanEqual(inner.Min + inner.Size, outer.Min + outer.Size + Slack));
    }

    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        const Engine::Vec2 low = glm::max(a.Min, b.Min);
        const Engine::Vec2 high = glm::min(a.Min + a.Size, b.Min + b.Size);
        return high.x - low.x > Slack && high.y - low.y > Slack;
    }

    static Engine::SceneObject& Top(std::string_view screen, std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName(screen)->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    void SignUp(const std::string& name) { Await(TApi::Signup(name, "correct horse", name + "@example.org")); }

    void SwitchTo(const std::string& name) {
        Await(TApi::Logout());
        Await(TApi::LoginByMail(name + "@example.org", "correct horse"));
    }

    Tovaro::Friend FriendNamed(const std::string& name) {
        for (const Tovaro::Friend& each : Await(TApi::ListFriends())) {
            if (each.Name == name) {
                return each;
            }
        }
        ADD_FAILURE() << name << " is not a friend";
        return {};
    }

    /// Mira has asked amy, who wrote to her, eve and a player of a long name to be friends; she has two matches
    /// against bots.
    void MeetEachOther() {
        for (const char* name : {"amy", "eve", LongName}) {
            SignUp(name);
            Await(TApi::Logout());
        }
        SignUp("mira");
        Await(TApi::AddFriend("amy"));
        Await(TApi::AddFriend("eve"));
        Await(TApi::AddFriend(LongName));
        SwitchTo("amy");
        Await(TApi::AddFriend("mira"));
        Await(TApi::SendChatMessage({.Id = FriendNamed("mira").Id, .Name = "mira"},
                                    "hi! ready for a rematch? I have been practising the corner shove all week.", ""));
        SwitchTo(LongName);
        Await(TApi::AddFriend("mira"));
        SwitchTo("mira");
        Await(TApi::RequestGameRunFromRandom());
        Await(TApi::RequestGameRunFromRandom());
        TApi::Update();
    }

    /// Pixels that a rectangle's edge may lie off, from rounding.
    static constexpr float Slack = 1;
    static constexpr const char* LongName = "bartholomew_the_unstoppable_shover";
    /// The height of the smallest text that reads on a phone held at arm's length.
    static constexpr float LeastTextPixels = 11;
    int pictures = 0;
};

TEST_P(WindowSizes, EveryScreenFitsTheWindow) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    MeetEachOther();
    LoadGame();
    ASSERT_TRUE(FramesUntil([] { return static_cast<bool>(UIScreenManager::Instance()->GetVisibleScreen()); }));
    Frames(40, 0.05);

    for (const char* screen : {"InterstitialPrivacy", "Decision", "Login", "Registration", "InterstitialAd"}) {
        Look(screen, Goto(screen));
    }

    Engine::SceneObject& main = Goto("Main");
    Frames(40, 0.05);
    Look("Main", main);
    const Engine::Ref<UIMainScreen> lobby = main.GetComponent<UIMainScreen>();
    lobby->PopupGroup->SetActive(true);
    Look("OpponentChoice", *lobby->PopupGroup);
    lobby->PopupGroup->SetActive(false);

    Look("FriendsList", Goto("FriendsList"));
    ChatManager::Instance()->ShowChatScreen({.Id = FriendNamed("amy").Id, .Name = "amy"});
    Frames(40, 0.05);
    Look("Chat", UIScreenManager::FindScreenByName("Chat")->Object());

    Engine::SceneObject& menu = Goto("Menu");
    Look("Menu", menu);
    Look("Rules", Goto("Rules"));

    // A match on its board, its opponent given a long name.
    const std::vector<Tovaro::RunningGame> games = Await(TApi::ListRunningGames());
    ASSERT_FALSE(games.empty());
    Tovaro::RunningGame game = games.front();
    game.Opponent->Name = LongName;
    UIController::Instance()->DoGame(game, Await(TApi::GetRunningGameState(games.front())), false, 0);
    ASSERT_TRUE(
        FramesUntil([] { return GameLoop::Instance() && !UIScreenManager::Instance()->fadeOverlay->BlocksInput; }));
    Engine::SceneObject& play = UIScreenManager::FindScreenByName("Playscreen")->Object();
    Frames(40, 0.05);
    Look("Playscreen", play);
    if (Data::Instance()->TovaroRunningGame->IsMyTurn) {
        const VornCore::GameState& state = GameLoop::Instance()->GetGameState();
        const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
        ASSERT_FALSE(moves.empty());
        BoardPointer::Drag(moves[0].pos, moves[0].pos + moves[0].dir, [this] { Frame(); });
        Look("Playscreen-moved", play);
    }
    play.GetComponent<StickerManager>()->Open();
    Look("Stickers", Top("Playscreen", "Stickers"));
    play.GetComponent<StickerManager>()->Close();

    Engine::SceneObject& giveUp = *menu.FindChild("Popup");
    giveUp.SetActive(true);
    Look("GiveUp", giveUp);
    giveUp.SetActive(false);

    // The other match, given up: its result over the board.
    ASSERT_GE(games.size(), 2U);
    Await(TApi::AbandonRunningGame(games.back()));
    const std::vector<Tovaro::RunningGame> after = Await(TApi::ListRunningGames());
    const auto found = std::ranges::find(after, games.back().Id, &Tovaro::RunningGame::Id);
    ASSERT_NE(found, after.end());
    const Tovaro::RunningGame& lost = *found;
    UIController::Instance()->DoGame(lost, Await(TApi::GetRunningGameState(lost)), false, 0);
    ASSERT_TRUE(FramesUntil([&] {
        return Top("Playscreen", "Result").IsActiveInHierarchy() &&
               !UIScreenManager::Instance()->fadeOverlay->BlocksInput;
    }));
    // A result asks whether to play ranked once enough matches were started; it may have asked already.
    RankingsManager& ranked = *RankingsManager::Instance();
    ranked.GamesStarted = ranked.ShowAfterXGamesFinished + 1;
    ranked.CheckSuggest();
    Engine::SceneObject& root = play.GetComponentInParent<Engine::Canvas>()->Object();
    const Engine::Ref<Engine::SceneObject> prompt = root.FindChild("Ranked");
    ASSERT_TRUE(prompt && prompt->IsActiveInHierarchy());
    Look("Ranked", *prompt);
    prompt->SetActive(false);
    Look("Result", play);

    UIModal::Instance()->Show("The connection was lost. Your turn is kept, and it is sent as soon as the game "
                              "server can be reached again.");
    Look("Modal", UIModal::Instance()->Object());
    UIModal::Instance()->Object().SetActive(false);
    const Engine::Promise<> waiting = UIWorking::Watch(Engine::Promise<>("wait"));
    Engine::Scene::Find<UIToast>()->Show("This username is too short. You need at least 3 characters.");
    Frames(10, 0.05);
    Look("Busy", root, false);
    waiting.Resolve();

    UITutorial& tutorial = *root.FindChild("TutorialOverlay")->GetComponent<UITutorial>();
    const std::string words = "Shove one of your pieces: drag it one square towards the corner that you want to reach.";
    for (const Engine::Ref<Engine::Label>& text :
         {tutorial.TextboxText, tutorial.TextboxTopText, tutorial.TextboxBottomText, tutorial.UsernameText,
          tutorial.MailText, tutorial.PasswordText, tutorial.YesNoText}) {
        text->Text = words;
    }
    for (const Engine::Ref<Engine::Button>& ok :
         {tutorial.TextboxOk, tutorial.TextboxTopOk, tutorial.TextboxBottomOk}) {
        ok->Object().FindChild("Label")->GetComponent<Engine::Label>()->Text = "got it";
    }
    // The tutorial switches its overlay on while it runs.
    tutorial.Object().SetActive(true);
    for (const char* panel : {"Textbox", "TextboxTop", "TextboxBottom", "Username", "Mail", "Password", "YesNo"}) {
        tutorial.Show(panel);
        Engine::SceneObject& shown = *tutorial.Object().FindChild(panel);
        ASSERT_TRUE(shown.IsActiveInHierarchy()) << panel;
        Look(panel, shown);
    }
    tutorial.HideAllBut({});
    tutorial.Object().SetActive(false);
    // The local backend keeps no subscriptions to remote notifications, which the menu asks for.
    EXPECT_THAT(log.Take(Engine::LogType::Exception), testing::Each(testing::HasSubstr("not available")));
}

INSTANTIATE_TEST_SUITE_P(, WindowSizes,
                         testing::Values(WindowSize{"SmallPhone", {320, 568}}, WindowSize{"Phone2x", {780, 1560}},
                                         WindowSize{"Tablet", {1024, 768}}),
                         [](const testing::TestParamInfo<WindowSize>& size) { return size.param.Name; });

} // namespace
