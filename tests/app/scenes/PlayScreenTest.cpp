/*
 * Plays matches through the whole game window, using the play screen's buttons and checking what
 * they show, enable and send. A match is written into the shared `Data` instance first, and going
 * to the play screen then sets the board up from it during the fade. `Open` takes a match as the
 * backend gives it, while `OpenLocal` builds one from a map text. After that, clicks and drags act
 * on the same `GameLoop` that the checks read.
 */
#include "app/backends/Backends.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/PlayfieldShell.h"
#include "playfield/RankingsManager.h"
#include "playfield/StickerManager.h"
#include "playfield/UIControllerGame.h"
#include "support/BoardPointer.h"
#include "support/GameWindow.h"
#include "widgets/UIModal.h"

#include <gmock/gmock.h>

using testing::SizeIs;

namespace {

/// The game in a window without a display, its play screen driven by the mouse. Each test leaves a picture of how
/// it ended in the build folder.
class PlayScreen : public GameWindowTest {
protected:
    PlayScreen() { LoadGame(); }

    ~PlayScreen() override {
        // Taken here so that a test that stopped at a failed assertion leaves its picture too.
        Snapshot(TestName());
        // The hook may still refer to a counter that lived in the test's body.
        PlayfieldShell::TurnWasSent = {};
    }

    /// Opens the match as the lobby does, and waits until the board shows it.
    void Open(const Tovaro::RunningGame& game, const Tovaro::GameState& state) {
        Data& data = *Data::Instance();
        data.TovaroRunningGame = game;
        data.TovaroGameState = state;
        // All three fields have to be in place before `Show`, as the set-up reads them during the
        // fade.
        data.HasData = true;
        Show();
    }

    /// Goes to the play screen, and waits until the fade that sets the board up anew is over.
    void Show() {
        UIScreenManager& manager = *UIScreenManager::Instance();
        manager.GotoScreen(UIScreenManager::FindScreenByName("Playscreen"));
        // Lets the fade begin. Without this frame the wait below could find the overlay not yet
        // blocking and end too early.
        Frame();
        EXPECT_TRUE(FramesUntil([&] { return !manager.fadeOverlay->BlocksInput; }));
        Frames(10, 0.05);
    }

    /// Opens a match on `text`, with "me" (or whoever is signed in) to move against "bot": a running match of the
    /// backend's, or one kept on this device.
    GameLoop& OpenLocal(std::string_view text, VornCore::GameState* edit = nullptr, bool isRunning = false) {
        VornCore::GameState state = GameSetup::LoadPlayfield("Test", text, 0, 0);
        // The seat must carry the id of the signed-in player, or the game would not take the
        // pieces for the local player's own.
        const std::string me = TApi::HasSession() ? TApi::Session->Me.PlayerId() : "me";
        state.players = {std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = me, .Name = "Me"}),
                         std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "bot", .Name = "Bot"})};
        state.activePlayer = state.players[0];
        // Just these two fields are taken from `edit`; anything else set in it has no effect. Null
        // leaves the loaded values.
        if (edit != nullptr) {
            state.extraMoves = edit->extraMoves;
            state.extraMoveLimit = edit->extraMoveLimit;
        }
        Data& data = *Data::Instance();
        data.TovaroRunningGame.reset();
        // A running game makes the turn one to be sent. Without it, the match is played out on
        // this device.
        if (isRunning) {
            data.TovaroRunningGame =
                Tovaro::RunningGame{.Id = "m1", .Opponent = Tovaro::Player{.Id = "bot"}, .IsMyTurn = true};
        }
        // Clears the initial state and history too, so nothing of an earlier match can be
        // replayed.
        data.TovaroGameState = {};
        data.TovaroGameState.Current = VornCore::GameState::ToJson(state);
        data.HasData = true;
        Show();
        return *GameLoop::Instance();
    }

    /// The object of the play screen at `path`.
    static Engine::SceneObject& Find(std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName("Playscreen")->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    /// Clicks the middle of an object of the play screen.
    void Click(std::string_view path) { GameWindowTest::Click(Find(path)); }

    /// Drags from one square to another, then lets the shove end.
    void Drag(Vector2i from, Vector2i to) {
        BoardPointer::Drag(from, to, [this] { Frame(); });
        // A second and a half, after which the next drag or click finds the pieces at rest.
        Frames(30, 0.05);
    }

    // Also false when the object itself is on but one of its parents is hidden.
    static bool IsShown(std::string_view path) { return Find(path).IsActiveInHierarchy(); }
};

} // namespace

TEST_F(PlayScreen, ATurnIsMadeAndSentWithTheScreensButtons) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    Await(TApi::RequestGameRunFromRandom());
    TApi::Update();
    const std::vector<Tovaro::RunningGame> games = Await(TApi::ListRunningGames());
    ASSERT_THAT(games, SizeIs(1));
    const Tovaro::GameState opened = Await(TApi::GetRunningGameState(games[0]));
    Open(games[0], opened);
    GameLoop& loop = *GameLoop::Instance();
    ASSERT_TRUE(Data::Instance()->TovaroRunningGame->IsMyTurn) << "either side may have opened the match";
    // There is nothing to confirm before the first move.
    EXPECT_FALSE(Find("Controls/Submit/Confirm").GetComponent<Engine::Button>()->IsInteractable());

    // A drag of the other side's piece moves nothing.
    const VornCore::GameState& state = loop.GetGameState();
    // The side is worked out from the state, because the backend decides who sits where.
    const VornCore::Owner mover = state.GetPlayerOwner(state.activePlayer);
    const auto theirs = std::ranges::find_if(
        state.pieces, [&](const VornCore::Piece& piece) { return piece.owner != mover && !piece.isOutOfGame; });
    ASSERT_NE(theirs, state.pieces.end());
    // Drags toward the middle row, y = 3, so the target stays on the board: a piece at y = 6 goes
    // to 5, one at y = 0 goes to 1.
    Drag(theirs->pos, theirs->pos + Vector2i{0, theirs->pos.y > 3 ? -1 : 1});
    EXPECT_FALSE(loop.uncommittedTurn);

    // Read before the move is made. The undo restores the same board, so the first entry can be
    // played a second time below.
    const VornCore::MoveList mine =
        VornCore::Gameplay::ListMoves(loop.GetGameState(), std::nullopt, loop.GetGameState().activePlayer);
    Drag(mine[0].pos, mine[0].pos + mine[0].dir);
    ASSERT_TRUE(loop.uncommittedTurn);
    Click("Controls/Submit/Undo");
    Frames(20, 0.05);
    // Accepts either no turn at all or one without moves.
    EXPECT_FALSE(loop.uncommittedTurn && !loop.uncommittedTurn->turns.empty());

    Drag(mine[0].pos, mine[0].pos + mine[0].dir);
    int handedOver = 0;
    PlayfieldShell::TurnWasSent = [&] { ++handedOver; };
    ASSERT_TRUE(Find("Controls/Submit/Confirm").GetComponent<Engine::Button>()->IsInteractable());
    // Clicked twice on purpose: the turn may be handed over just once.
    Click("Controls/Submit/Confirm");
    Click("Controls/Submit/Confirm");
    EXPECT_TRUE(FramesUntil([&] { return handedOver > 0; }));
    Frames(10);
    EXPECT_EQ(handedOver, 1);
    // The bot may have answered already; the turn after the opening ones is ours.
    const std::vector<Tovaro::Turn> history = Await(TApi::GetRunningGameState(games[0])).History;
    // The new turn stands right after those the match opened with. With two opening turns, for
    // example, it is the entry at index 2, whatever the bot has added since.
    ASSERT_GT(history.size(), opened.History.size());
    EXPECT_EQ(history[opened.History.size()].Player.Name, "ada");
}

TEST_F(PlayScreen, TheExtraMoveButtonSpendsAnExtraMoveAfterAMove) {
    // Serves merely to carry the two extra move fields into `OpenLocal`.
    VornCore::GameState held;
    held.extraMoves = {1, 0};
    held.extraMoveLimit = 1;
    GameLoop& loop = OpenLocal("3000004\n0222220\n0000000\n0000000\n0000000\n0111110\n4000003", &held, true);
    const auto& counters = *UIControllerGame::Instance();
    EXPECT_EQ(counters.CountFull0, 1);
    EXPECT_FALSE(IsShown("ExtraMoveSlot/ExtraMove")) << "not before the first move of a turn";

    // The button appears once the turn has a first move, and pressing it hides it again until the
    // extra move is made.
    Drag({1, 1}, {1, 2});
    ASSERT_TRUE(IsShown("ExtraMoveSlot/ExtraMove"));
    Click("ExtraMoveSlot/ExtraMove");
    EXPECT_TRUE(loop.isExtra);
    EXPECT_FALSE(IsShown("ExtraMoveSlot/ExtraMove"));
    // While an extra move is pending, the label asks for that move; once it is made, the label
    // goes back to "confirm".
    EXPECT_EQ(Find("Controls/Submit/Confirm/Label").GetComponent<Engine::Label>()->Text, "make move");

    Drag({2, 1}, {2, 2});
    EXPECT_FALSE(loop.isExtra);
    EXPECT_EQ(loop.GetGameState().GetExtraMoves(0).x(), 0);
    // The ordinary move and the extra one belong to the same turn.
    EXPECT_THAT(loop.uncommittedTurn->turns, SizeIs(2));
    EXPECT_EQ(Find("Controls/Submit/Confirm/Label").GetComponent<Engine::Label>()->Text, "confirm");
}

TEST_F(PlayScreen, AWinShowsTheResultAndTheBoardUnderIt) {
    // No running game is asked for, so the confirm ends the match here without sending anything.
    GameLoop& loop = OpenLocal("3024\n1020\n1020\n1000");
    // Brings the front piece of column 0 onto the finish square at {0, 3}.
    Drag({0, 2}, {0, 3});
    Click("Controls/Submit/Confirm");
    Frames(10, 0.05);
    EXPECT_TRUE(loop.isWinner);
    ASSERT_TRUE(IsShown("Result"));
    EXPECT_TRUE(IsShown("Result/Win"));
    EXPECT_FALSE(IsShown("Result/Lose"));
    // The wording may vary, so it is enough that there is some.
    EXPECT_FALSE(Find("Result/QuoteWin").GetComponent<Engine::Label>()->Text.empty());
    EXPECT_TRUE(IsShown("Controls/next"));
    EXPECT_FALSE(IsShown("Controls/Submit"));

    // Hides the result to uncover the board, and the label changes to offer the way back.
    Click("ShowBoardSlot/ShowBoard");
    EXPECT_FALSE(IsShown("Result"));
    EXPECT_EQ(Find("ShowBoardSlot/ShowBoard/Label").GetComponent<Engine::Label>()->Text, "show result");
}

TEST_F(PlayScreen, AResultTakesTheExtraMoveButtonsPlace) {
    VornCore::GameState held;
    held.extraMoves = {1, 0};
    held.extraMoveLimit = 1;
    GameLoop& loop = OpenLocal("3000004\n0222220\n0000000\n0000000\n0000000\n0111110\n4000003", &held, true);
    Drag({1, 1}, {1, 2});
    ASSERT_TRUE(IsShown("ExtraMoveSlot/ExtraMove"));

    // The server ends the match, by the clock, on a board that would still take moves.
    Data::Instance()->TovaroRunningGame->IsFinished = true;
    Frame();
    EXPECT_FALSE(IsShown("ExtraMoveSlot/ExtraMove"));
    // Calls the action behind the hidden button to show that it refuses by itself and doesn't rely
    // on the button being out of reach.
    UIControllerGame::Instance()->DoUseExtraTurn();
    EXPECT_FALSE(loop.isExtra);
}

TEST_F(PlayScreen, AMatchWaitingForTheOpponentOffersItsReplayStepByStep) {
    VornCore::GameState state = GameSetup::LoadPlayfield("Test", "3003\n0220\n0110\n4004", 0, 0);
    state.players = {std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "me", .Name = "Me"}),
                     std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "bot", .Name = "Bot"})};
    state.activePlayer = state.players[0];
    VornCore::Gameplay driver;
    // The driver gets a copy, so `state` stays the board before the turn and is stored as the
    // start of the replay.
    driver.State = state;
    const VornCore::Turn first = VornCore::Turn::Create(state.players[0], {1, 1}, {-1, 0}, false);
    driver.ApplyTurn(first, false);
    Tovaro::GameState stored;
    stored.Initial = VornCore::GameState::ToJson(state);
    stored.Current = VornCore::GameState::ToJson(driver.State);
    stored.History.push_back({.Payload = VornCore::TurnGroup::ToJson({.turns = {first}})});
    // With the opponent to move, the replay buttons take the place of the submit buttons.
    Open({.Id = "m1", .Opponent = Tovaro::Player{.Id = "bot"}, .IsMyTurn = false}, stored);

    EXPECT_FALSE(IsShown("Controls/Submit"));
    ASSERT_TRUE(IsShown("Controls/ReplayLeft"));
    EXPECT_TRUE(Find("Controls/ReplayLeft").GetComponent<Engine::Button>()->IsInteractable());
    Click("Controls/ReplayLeft");
    Frames(20, 0.05);
    GameLoop& loop = *GameLoop::Instance();
    EXPECT_TRUE(loop.isReplayActive);
    // Looks for the view on the square the piece had before the turn; finding it shows that the
    // step back was made. The iterator is used again below, where the same view must have moved by
    // {-1, 0} to {0, 1}.
    const auto moved = std::ranges::find(loop.pieces, Vector2i{1, 1}, [](const auto& view) { return view->Pos; });
    ASSERT_NE(moved, loop.pieces.end()) << "the board before the turn";
    Click("Controls/ReplayRight");
    Frames(20, 0.05);
    EXPECT_EQ((*moved)->Pos, (Vector2i{0, 1}));
}

TEST_F(PlayScreen, ARankedOpponentWithoutAPictureShowsTheDrawingOfNobodyRatherThanABlank) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    RankingsManager& rankings = *RankingsManager::Instance();
    // Set before the match opens so that the header is built for a ranked one, and put back at
    // once because the manager is shared.
    rankings.isRanked = true;
    // No avatar address is set, so no picture of the opponent ever comes.
    OpenLocal("3024\n1020\n1020\n1000", nullptr, true);
    rankings.isRanked = false;

    ASSERT_TRUE(IsShown("Header/OpponentHeader/Avatar/Picture"));
    EXPECT_EQ(Find("Header/OpponentHeader/Avatar/Picture").GetComponent<Engine::Picture>()->Sprite.Name,
              "Art/avatar-none.svg");
}

TEST_F(PlayScreen, ATurnWhoseSendFailedKeepsItsStickerWhenConfirmedAgain) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    // A match that the backend does not know of: every send fails.
    GameLoop& loop = OpenLocal("3000004\n0222220\n0000000\n0000000\n0000000\n0111110\n4000003", nullptr, true);
    Drag({1, 1}, {1, 2});
    StickerManager::Instance()->SelectedSticker = "wp";
    // The first round moves the sticker from the selection into the turn. In the second the
    // selection is already "none", so "wp" can come just from the turn that was kept; overwriting
    // it with the selection would fail here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QxMessenger::Broadcast("ui.game.confirm");
        const Engine::Ref<UIModal> modal = UIModal::Instance();
        ASSERT_TRUE(FramesUntil([&] { return modal->Object().IsActiveInHierarchy(); }));
        // Must be closed before the next round, or the wait there would be met by this same
        // message.
        modal->Hide();
        ASSERT_TRUE(loop.uncommittedTurn);
        EXPECT_EQ(loop.uncommittedTurn->Sticker, "wp") << "attempt " << attempt;
        EXPECT_EQ(StickerManager::Instance()->SelectedSticker, "none");
    }
    // The failed sends are logged as exceptions, which are expected here.
    log.Take(Engine::LogType::Exception);
}
