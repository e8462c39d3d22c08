#include "backend/StringSerializationAPI.h"
#include "backend/TApi.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "journeys/Journey.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/Sticker.h"
#include "playfield/StickerManager.h"
#include "rules/Gameplay.h"
#include "server/local/LocalData.h"
#include "shell/UIController.h"
#include "shell/screens/UIGame.h"
#include "support/BoardPointer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

namespace Local = Tovaro::Local;

/// A new player's matches on the backend inside the game, and the screens that open over the board while a turn is
/// under way.
class OnThePlayScreen : public Journey {
protected:
    OnThePlayScreen() : Journey({}, Where::LocalBackend) {}

    /// Signs up and waits for the first matches; the one against Anna is the one the journeys play.
    void SignUpAndFindAnna() {
        SignUp("Ada");
        ASSERT_TRUE(WaitForTheFirstMatches());
        anna = MatchWith("Anna")->Id;
    }

    /// Changes what the backend has stored while the game is closed, then starts the game again on it.
    void WhileClosed(const std::function<void(Local::Data&, Local::RunningGame&, const Local::User&)>& change) {
        TApi::Shutdown();
        const std::filesystem::path file = Engine::Application().PersistentDataPath / "db-local.json";
        auto store = StringSerializationAPI::Deserialize<Local::Data>(Engine::Files::Read(file));
        const auto match = std::ranges::find(store.running_games, anna, &Local::RunningGame::id);
        ASSERT_NE(match, store.running_games.end());
        const auto opponent = std::ranges::find(store.users, "Anna", &Local::User::name);
        ASSERT_NE(opponent, store.users.end());
        change(store, *match, *opponent);
        Engine::Files::Replace(file, StringSerializationAPI::Serialize(store));
        ReopenWindow();
        StartGame();
        ASSERT_TRUE(WaitForScreen("Main"));
    }

    /// Puts Anna's match on `board` with nothing played yet, the player in the first seat; `before`, if given, is
    /// Anna's turn, which the match then holds as played with the sticker "gg".
    void StoreBoard(const std::string& board, std::optional<VornCore::Turn> before = std::nullopt) {
        WhileClosed([&](Local::Data& store, Local::RunningGame& match, const Local::User& opponent) {
            const VornCore::GameState stored = VornCore::GameState::FromJson(match.current_state);
            const std::string me = match.GetOtherUserId(opponent.id);
            VornCore::GameState state = GameSetup::LoadPlayfield(stored.fieldName.value_or(""), board, 0, 0);
            const auto seat = [&](const std::string& user) {
                const auto found = std::ranges::find(store.users, user, &Local::User::id);
                return std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = found->player_id, .Name = found->name});
            };
            state.players = {seat(me), seat(opponent.id)};
            state.activePlayer = state.players[before ? 1 : 0];
            match.player_0_user_id = me;
            match.player_1_user_id = opponent.id;
            match.initial_state = VornCore::GameState::ToJson(state);
            match.turns.clear();
            match.active_player_idx = 0;
            if (before) {
                VornCore::Gameplay rules;
                rules.State = state;
                const VornCore::Turn turn = VornCore::Turn::Create(state.players[1], before->pos, before->dir, false);
                rules.ApplyTurn(turn, false);
                state = rules.State;
                match.turns.push_back({.payload = VornCore::TurnGroup::ToJson({.turns = {turn}, .Sticker = "gg"}),
                                       .user_id = opponent.id});
                match.is_finished = rules.CalculateOutcome().isFinished;
                match.winner_user_id = opponent.id;
                match.looser_user_id = me;
            }
            match.current_state = VornCore::GameState::ToJson(state);
        });
    }

    /// Opens Anna's match from the lobby and waits until the board is at rest.
    void OpenAnna(bool orItsEnd = false) {
        WaitForMyTurn(anna, orItsEnd);
        TapMatch(anna);
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        ASSERT_TRUE(WaitUntil([] { return !IsFading() && !GameLoop::Instance()->isReplayActive; }));
        Frames(30, 0.1);
    }

    void Drag(Vector2i from, Vector2i to) {
        BoardPointer::Drag(from, to, [this] { Frame(); });
        Settle();
    }

    /// Drags the first legal move of the side to move.
    void DragAMove() {
        const VornCore::GameState& state = GameLoop::Instance()->GetGameState();
        const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
        ASSERT_FALSE(moves.empty());
        Drag(moves[0].pos, moves[0].pos + moves[0].dir);
    }

    /// The number of turns made on the board and not yet confirmed.
    static std::size_t TurnsMade() {
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        return loop && loop->uncommittedTurn ? loop->uncommittedTurn->turns.size() : 0;
    }

    std::string anna;
};

/// Counts the frames in which the play screen, in plain view, shows the opponent's header without the avatar or the
/// rating, once it has shown both.
class HeaderWatch : public Engine::Component {
public:
    bool HasShownBoth = false;
    int Gaps = 0;

private:
    void LateUpdate() override {
        const Engine::Ref<UIScreen> play = UIScreenManager::FindScreenByName("Playscreen");
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        if (!play->IsVisible() || manager->fadeOverlay->Alpha > 0) {
            return;
        }
        const auto isOn = [&](std::string_view path) {
            const Engine::Ref<Engine::SceneObject> found = play->Object().FindChild(path);
            return found && found->IsActiveInHierarchy();
        };
        const Engine::Ref<Engine::Label> rating =
            play->Object().FindChild("Header/OpponentHeader/Names/Rating")->GetComponent<Engine::Label>();
        const bool both = isOn("Header/OpponentHeader/Avatar/Picture") && isOn("Header/OpponentHeader/Names/Rating") &&
                          rating->Text == "rating: 1612";
        HasShownBoth = HasShownBoth || both;
        Gaps += HasShownBoth && !both ? 1 : 0;
    }
};

} // namespace

TEST_F(OnThePlayScreen, ScreensOpenedOverTheBoardAndARefreshKeepTheTurnNotYetConfirmed) {
    SignUpAndFindAnna();
    OpenAnna();
    DragAMove();
    ASSERT_EQ(TurnsMade(), 1U);
    Tap("Sticker");
    Tap("sticker-gg");
    const std::string made = VornCore::GameState::ToJson(GameLoop::Instance()->GetGameState());
    Snap("moved");

    const auto isAsLeft = [&](const std::string& road) {
        ASSERT_TRUE(WaitForScreen("Playscreen")) << road;
        Snap(road);
        EXPECT_EQ(TurnsMade(), 1U) << road;
        EXPECT_EQ(VornCore::GameState::ToJson(GameLoop::Instance()->GetGameState()), made) << road;
        EXPECT_EQ(StickerManager::Instance()->SelectedSticker, "gg") << road;
        EXPECT_TRUE(FindButton("Undo")) << road;
        EXPECT_TRUE(FindButton("confirm") && FindButton("confirm")->IsInteractable()) << road;
    };
    Tap("icon-menu");
    ASSERT_TRUE(WaitForScreen("Menu"));
    Tap("how to play");
    ASSERT_TRUE(WaitForScreen("Rules"));
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Menu"));
    Tap("icon-back");
    isAsLeft("after-rules");

    Tap("icon-chat");
    ASSERT_TRUE(WaitForScreen("Chat"));
    Tap("icon-back");
    isAsLeft("after-chat");

    // The window is turned to a landscape tablet's and back.
    const int width = Engine::Screen().Width;
    const int height = Engine::Screen().Height;
    Engine::Screen().Width = 1024;
    Engine::Screen().Height = 768;
    Settle();
    Engine::Screen().Width = width;
    Engine::Screen().Height = height;
    isAsLeft("after-resize");

    // The lobby opens the same match again, as nothing came meanwhile.
    const Tovaro::RunningGame match = *Data::Instance()->TovaroRunningGame;
    UIController::Instance()->DoGame(match, Await(TApi::GetRunningGameState(match)), true, 0);
    Settle();
    isAsLeft("after-refresh");

    // The turn goes with its sticker.
    const std::size_t stored = Data::Instance()->TovaroGameState.History.size();
    Tap("confirm");
    ReturnToLobby();
    const std::vector<Tovaro::Turn> history = Await(TApi::GetRunningGameState(match)).History;
    ASSERT_GT(history.size(), stored);
    EXPECT_THAT(history[stored].Payload, HasSubstr("\"gg\""));
    // The backend inside the game has no notifications or chat to offer the menu and the chat.
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(OnThePlayScreen, TheOpponentsAvatarAndRatingStayFromOneVisitToTheNext) {
    SignUpAndFindAnna();
    WhileClosed([](Local::Data& store, Local::RunningGame& match, const Local::User& opponent) {
        store.ratings.push_back({.user_id = opponent.id, .game_id = match.game_id, .rating = 1612});
    });
    OpenAnna();
    Tap("icon-menu");
    ASSERT_TRUE(WaitForScreen("Menu"));
    Tap("ranked");
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    HeaderWatch& watch = Engine::Scene::Create("watch").AddComponent<HeaderWatch>();
    ASSERT_TRUE(WaitUntil([&] { return watch.HasShownBoth; })) << "no avatar and rating in ranked play";
    Snap("header");

    for (const std::string over : {"icon-menu", "icon-chat"}) {
        Tap(over);
        Settle();
        Tap("icon-back");
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        Frames(20, 0.05);
        EXPECT_EQ(watch.Gaps, 0) << "back from " << over;
    }
    ReturnToLobby();
    OpenAnna();
    EXPECT_EQ(watch.Gaps, 0) << "on the next visit";
    Snap("header-again");
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(OnThePlayScreen, AMoveThatWouldEndTheMatchCanBeTakenBackAndTheBoardPlaysOn) {
    SignUpAndFindAnna();
    // The player holds two pieces: one shove up covers the last open flag, one shove off the board leaves one.
    StoreBoard("3000005\n1000000\n0000000\n0000000\n0022200\n0000000\n4000004");
    OpenAnna();
    struct Ending {
        std::string Name;
        Vector2i From;
        Vector2i To;
    };
    for (const Ending& ending : {Ending{"would-win", {0, 5}, {0, 6}}, Ending{"would-lose", {6, 6}, {7, 6}}}) {
        Drag(ending.From, ending.To);
        ASSERT_EQ(TurnsMade(), 1U) << ending.Name;
        Snap(ending.Name);
        Tap("Undo");
        Frames(20, 0.1);
        ASSERT_EQ(TurnsMade(), 0U) << ending.Name;
        Drag({0, 5}, {1, 5});
        EXPECT_EQ(TurnsMade(), 1U) << "after undoing the move that " << ending.Name << ", the board takes another";
        Tap("Undo");
        Frames(20, 0.1);
    }

    Drag({0, 5}, {0, 6});
    Tap("confirm");
    ASSERT_TRUE(WaitUntil([] { return Shows("You won!"); }));
    Snap("won");
    log.Take(Engine::LogType::Exception);
}

TEST_F(OnThePlayScreen, TheStickerThatCameWithTheOpponentsWinningTurnShowsOverTheResult) {
    SignUpAndFindAnna();
    // Anna shoves onto her last open flag, with a sticker.
    StoreBoard("3000003\n0000000\n0011100\n0000000\n0000000\n2000000\n4000008",
               VornCore::Turn{.pos = {0, 1}, .dir = {0, -1}});
    WaitForMyTurn(anna, true);
    TapMatch(anna);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Engine::Ref<Sticker> shown;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Engine::Ref<Sticker>> stickers = Shown<Sticker>();
        shown = stickers.empty() ? nullptr : stickers.front();
        return bool(shown);
    })) << "no sticker came";
    // The result follows the replay of her move.
    ASSERT_TRUE(WaitUntil([] { return Shows("You lost"); }));
    // The first finished match asks whether to play ranked.
    if (FindButton("no, for fun")) {
        Tap("no, for fun");
    }
    ASSERT_TRUE(shown) << "the sticker went before the player could see it";
    // The result and the sticker are drawn on the same canvas, the later child over the earlier.
    const Engine::SceneObject& screen = UIScreenManager::FindScreenByName("Playscreen")->Object();
    const auto order = [&](std::string_view name) {
        const auto children = screen.Children();
        return std::ranges::find_if(children, [&](const auto& child) { return child->Name == name; }) -
               children.begin();
    };
    EXPECT_EQ(shown->Object().Parent().Get(), &screen);
    EXPECT_GT(order(shown->Object().Name), order("Result"));
    const std::vector<Engine::Ref<Engine::Picture>> picture =
        shown->Object().GetComponentsInChildren<Engine::Picture>();
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.front()->Sprite.Name, StickerManager::Instance()->stickerMap.at("gg").Name);
    Snap("sticker-over-result");
    log.Take(Engine::LogType::Exception);
}

TEST_F(OnThePlayScreen, TheLoserWatchesTheWinningMoveToItsEndBeforeTheResultComes) {
    SignUpAndFindAnna();
    // Anna shoves onto her last open flag.
    StoreBoard("3000003\n0000000\n0011100\n0000000\n0000000\n2000000\n4000008",
               VornCore::Turn{.pos = {0, 1}, .dir = {0, -1}});
    WaitForMyTurn(anna, true);
    const std::vector<Engine::Ref<UIGame>> rows = Shown<UIGame>();
    const auto row =
        std::ranges::find_if(rows, [&](const Engine::Ref<UIGame>& shown) { return shown->Entry.Id == anna; });
    ASSERT_NE(row, rows.end());
    Click((*row)->Object());

    // Frame by frame from the tap: the result comes only once her move has been replayed and has come to rest.
    bool isReplayed = false;
    int coveredFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Frame(1.0 / 30);
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        if (!loop || ScreenShown() != "Playscreen") {
            continue;
        }
        const bool isMoving = loop->isReplayActive || loop->IsAnyPieceAnimationRunning();
        isReplayed = isReplayed || loop->isReplayActive;
        coveredFrames += isMoving && Shows("You lost") ? 1 : 0;
    }
    EXPECT_EQ(coveredFrames, 0) << "the result covers her move while it is still replayed";
    ASSERT_TRUE(Shows("You lost"));
    EXPECT_TRUE(isReplayed) << "her move was not replayed";
    const GameLoop& loop = *GameLoop::Instance();
    for (const Engine::Ref<Piece>& piece : loop.pieces) {
        if (!piece->IsInGame) {
            continue;
        }
        EXPECT_LT(glm::distance(piece->Object().Transform.LocalPosition, loop.ToLocal(piece->Pos)), 1e-3f)
            << "the final position stands under the result";
    }
    if (FindButton("no, for fun")) {
        Tap("no, for fun");
    }
    Snap("lost-after-the-replay");
    log.Take(Engine::LogType::Exception);
}

TEST_F(OnThePlayScreen, AWindowResizedOrMovedInTheMiddleOfADragMakesNoMoveThatWasNotPreviewed) {
    SignUpAndFindAnna();
    // Holes on both diagonals ahead of the piece that is dragged up.
    StoreBoard("3000003\n0220000\n0000000\n0000000\n00x0x00\n0001100\n4000004");
    OpenAnna();
    const Vector2i from{3, 1};
    const Vector2i up{0, 1};
    struct Change {
        std::string Name;
        glm::ivec2 Size;
        glm::ivec2 Shift;
    };
    const glm::ivec2 size{Engine::Screen().Width, Engine::Screen().Height};
    for (const Change& change : {Change{"resized", {1024, 768}, {0, 0}}, Change{"moved", size, {140, -90}}}) {
        Engine::Input::Inject(Engine::MouseMove{BoardPointer::Pixel(from)});
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        Frame();
        for (float t : {0.3f, 0.6f, 1.0f}) {
            Engine::Input::Inject(
                Engine::MouseMove{glm::mix(BoardPointer::Pixel(from), BoardPointer::Pixel(from + up), t)});
            Frame();
        }
        const Engine::Vec2 held = BoardPointer::Pixel(from + up);
        // The pointer stays where it is on the desktop, so the window reads it elsewhere: from its top left corner,
        // which stays put in a resize, and moved with the window.
        Engine::Screen().Width = change.Size.x;
        Engine::Screen().Height = change.Size.y;
        Engine::Screen().Origin += change.Shift;
        Engine::Input::Inject(Engine::MouseMove{held + Engine::Vec2(-change.Shift.x, change.Shift.y) +
                                                Engine::Vec2(0, change.Size.y - size.y)});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        Settle();
        Engine::Screen().Width = size.x;
        Engine::Screen().Height = size.y;
        Snap(change.Name);
        if (TurnsMade() > 0) {
            const VornCore::Turn made = GameLoop::Instance()->uncommittedTurn->turns.front();
            EXPECT_TRUE(TurnsMade() == 1 && made.pos == from && made.dir == up)
                << change.Name << ": the release made a move other than the one shown, from " << made.pos.x << ","
                << made.pos.y << " by " << made.dir.x << "," << made.dir.y;
            Tap("Undo");
        }
        Settle();
        ASSERT_EQ(TurnsMade(), 0U);
    }
    // The board takes the next drag as it comes.
    Drag(from, from + up);
    EXPECT_EQ(TurnsMade(), 1U);
    log.Take(Engine::LogType::Exception);
}
