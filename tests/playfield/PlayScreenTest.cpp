/*
 * Plays on a whole board, with camera, controls and a stored match, to check how they act
 * together. `Data` holds the match, `GameSetup` builds the board from it, and `GameLoop` keeps the
 * player's moves in `uncommittedTurn` until they are confirmed. The extra-move button, the submit
 * button and the replay arrows follow from that state, partly on messages and partly on the next
 * frame. Tests therefore change `Data` or drag a piece first, then broadcast or step a frame, and
 * only then look. Leaving out that step would read the controls as they were before.
 */
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kit/QxMessenger.h"
#include "playfield/CameraRotation.h"
#include "playfield/Cell.h"
#include "playfield/Data.h"
#include "playfield/FitPlayfieldIntoScreen.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/ReplayButtonsManager.h"
#include "playfield/UIControllerGame.h"
#include "playfield/UIPlayscreen.h"
#include "support/BoardPointer.h"
#include "support/EngineTest.h"
#include "widgets/UIScreen.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace {

const Engine::Template Square{"square", [](Engine::SceneObject& square) { square.AddComponent<Cell>(); }};
const Engine::Template PieceView{"piece", [](Engine::SceneObject& piece) { piece.AddComponent<Piece>(); }};

// Both durations are short against the 1.5 seconds that `Drag` waits, so a shove has ended by the
// time a test looks at the board.
const Engine::Template Playfield{"playfield", [](Engine::SceneObject& playfield) {
                                     auto& loop = playfield.AddComponent<GameLoop>();
                                     loop.PrefabCellBlocker = Square;
                                     loop.PrefabCell0Local = Square;
                                     loop.PrefabCell1Local = Square;
                                     loop.PrefabPiece0Local = PieceView;
                                     loop.PrefabPiece1Local = PieceView;
                                     loop.MoveToTargetDuration = 0.04f;
                                     loop.ReplayDuration = 0.3f;
                                 }};

/// "me" in seat 0 against "bot", one extra move each way to hold, after one turn of each: "me" is to move.
void StoreMatchAfterTwoTurns(Data& data) {
    // The last row of the text is y = 0, so "1110" puts player 0's pieces on {0, 0}, {1, 0} and
    // {2, 0}, and "0222" puts player 1's on {1, 3}, {2, 3} and {3, 3}.
    VornCore::GameState state = GameSetup::LoadPlayfield("Test", "3004\n0222\n0000\n0000\n1110", 0, 0);
    state.players = {std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "me", .Name = "Me"}),
                     std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "bot", .Name = "Bot"})};
    state.activePlayer = state.players[0];
    state.extraMoves = {1, 0};
    state.extraMoveLimit = 1;
    // The turns are played by the real rules on a copy. `state` thus remains the board before the
    // first turn, to be stored as the initial one, and `driver.State` becomes the current one.
    VornCore::Gameplay driver;
    driver.State = state;
    // The two turns leave {1, 0} and {2, 0} unmoved with free squares above them, and the tests
    // drag just those pieces.
    const VornCore::Turn first = VornCore::Turn::Create(state.players[0], {0, 0}, {0, 1}, false);
    driver.ApplyTurn(first, false);
    const VornCore::Turn second = VornCore::Turn::Create(state.players[1], {1, 3}, {0, -1}, false);
    driver.ApplyTurn(second, false);

    data.HasData = true;
    data.TovaroRunningGame = Tovaro::RunningGame{.Id = "m1", .Opponent = Tovaro::Player{.Id = "bot"}, .IsMyTurn = true};
    data.TovaroGameState.Initial = VornCore::GameState::ToJson(state);
    data.TovaroGameState.Current = VornCore::GameState::ToJson(driver.State);
    // Each turn is stored as a group of its own, so the replay has two steps to go back.
    for (const VornCore::Turn& turn : {first, second}) {
        data.TovaroGameState.History.push_back({.Payload = VornCore::TurnGroup::ToJson({.turns = {turn}})});
    }
}

/// The board on a phone's screen, driven by the mouse, with the controls around it.
class PlayScreen : public EngineTest {
protected:
    PlayScreen() {
        // Screen size and stored match are set before the first frame, so that camera and board
        // start out from them.
        Engine::Screen().Width = 390;
        Engine::Screen().Height = 780;
        data = Spawn<Data>();
        StoreMatchAfterTwoTurns(*data);

        Engine::SceneObject& eye = Engine::Scene::Create("camera");
        eye.Tag = Engine::Camera::MainTag;
        eye.AddComponent<Engine::Camera>();
        eye.AddComponent<CameraRotation>();
        eye.AddComponent<FitPlayfieldIntoScreen>();
        setup = Engine::Scene::Create("board").AddComponent<GameSetup>();
        setup->Prefab = Playfield;

        Engine::SceneObject& hud = Engine::Scene::Create("hud");
        controller = hud.AddComponent<UIControllerGame>();
        controller->ButtonExtraMoves = hud.AddChild("extra").AddComponent<Engine::Button>();
        controller->ConfirmText = hud.AddChild("confirm").AddComponent<Engine::Label>();
        buttons = hud.AddComponent<ReplayButtonsManager>();
        // The objects that `ReplayButtonsManager` shows and hides are separate from the buttons
        // inside them, so being shown and being usable are two different things. `IsInteractable`
        // looks up the inner one by the name "button".
        buttons->SubmitObject = hud.AddChild("submit");
        buttons->Spacer = hud.AddChild("spacer");
        buttons->ReplayLeftObject = hud.AddChild("left");
        buttons->ReplayLeftObject->AddChild("button").AddComponent<Engine::Button>();
        buttons->ReplayRightObject = hud.AddChild("right");
        buttons->ReplayRightObject->AddChild("button").AddComponent<Engine::Button>();

        // Counts how often an extra move really began, which lets a test tell a press that was
        // ignored from one that worked.
        QxMessenger::AddListener("on-extra-move", hud, [this] { ++extraMovesStarted; });
        // The loop exists only once the board has been built from the prefab, so it can be fetched
        // only after these frames.
        Frames(3);
        loop = GameLoop::Instance();
    }

    /// Drags from one square to the next, then lets the shove end.
    void Drag(Vector2i from, Vector2i to) {
        // Every step of the pointer gets a frame of its own, so that press, movement and release
        // are each noticed. The 30 frames after it make 1.5 seconds.
        BoardPointer::Drag(from, to, [this] { Frame(); });
        Frames(30, 0.05);
    }

    bool IsExtraButtonShown() const { return controller->ButtonExtraMoves->Object().IsActive(); }

    static bool IsInteractable(const Engine::Ref<Engine::SceneObject>& object) {
        return object->FindChild("button")->GetComponent<Engine::Button>()->Interactable;
    }

    Engine::Ref<Data> data;
    Engine::Ref<GameSetup> setup;
    Engine::Ref<GameLoop> loop;
    Engine::Ref<UIControllerGame> controller;
    Engine::Ref<ReplayButtonsManager> buttons;
    int extraMovesStarted = 0;
};

} // namespace

TEST_F(PlayScreen, AnExtraMoveMayStartOnlyAfterAValidMoveOnThePlayersTurnAndOutsideAReplay) {
    ASSERT_TRUE(loop);
    EXPECT_EQ(controller->CountFull0, 1) << "the board was set up before the controller started";
    EXPECT_FALSE(controller->CanUseExtraMove) << "before the first move of the turn";
    EXPECT_FALSE(IsExtraButtonShown());

    // The move is valid but not confirmed, so it waits in `uncommittedTurn`. This is the one
    // stretch of a turn in which an extra move may be started.
    Drag({2, 0}, {2, 1});
    ASSERT_TRUE(loop->uncommittedTurn);
    EXPECT_TRUE(controller->CanUseExtraMove);
    EXPECT_TRUE(IsExtraButtonShown());

    QxMessenger::Broadcast("ui.replay.left");
    Frame();
    EXPECT_TRUE(loop->isReplayActive);
    EXPECT_FALSE(controller->CanUseExtraMove);
    EXPECT_FALSE(IsExtraButtonShown());
    // One step forward leads from the last turn back to the board. The second that follows lets
    // the replay play to its end, for until then `isReplayActive` keeps the extra move away.
    QxMessenger::Broadcast("ui.replay.right");
    Frames(20, 0.05);
    ASSERT_FALSE(loop->isReplayActive);

    // The drag is repeated so that a valid move surely waits on the board. The only thing then
    // standing against an extra move is whose turn the match says it is.
    Drag({2, 0}, {2, 1});
    data->TovaroRunningGame->IsMyTurn = false;
    // Changing `Data` alone tells the controller nothing. It works out `CanUseExtraMove` again
    // when it hears this message, so the flag has to be changed first.
    QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", loop->_gameplay);
    EXPECT_FALSE(controller->CanUseExtraMove) << "the match says the turn is not the player's";
    data->TovaroRunningGame->IsMyTurn = true;
    QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", loop->_gameplay);
    ASSERT_TRUE(controller->CanUseExtraMove);

    controller->ButtonExtraMoves->Click();
    EXPECT_EQ(extraMovesStarted, 1);
    EXPECT_TRUE(loop->isExtra);
    // Starting an extra move does not pass the turn on, so the same player stays active.
    EXPECT_EQ(loop->GetGameState().activePlayer, loop->GetGameState().players[0]);
    EXPECT_FALSE(controller->CanUseExtraMove);
    Frame();
    EXPECT_FALSE(IsExtraButtonShown());
    EXPECT_EQ(controller->ConfirmText->Text, "make move");
    // Called directly because the button is hidden by now. The guard has to be in the method
    // itself and not just in the button's visibility.
    controller->DoUseExtraTurn();
    EXPECT_EQ(extraMovesStarted, 1) << "a second press while the extra move is pending";

    Drag({1, 0}, {1, 1});
    // The extra move joins the group of the ordinary one, so both are confirmed together:
    // `turns[0]` is the first move and `turns[1]` the extra one. The player had a single extra
    // move, so no further one may start.
    ASSERT_THAT(loop->uncommittedTurn->turns, testing::SizeIs(2));
    EXPECT_TRUE(loop->uncommittedTurn->turns[1].isExtra);
    EXPECT_FALSE(loop->isExtra);
    EXPECT_FALSE(controller->CanUseExtraMove) << "none left";
    EXPECT_EQ(controller->ConfirmText->Text, "confirm");
}

TEST_F(PlayScreen, AMoveOrAnExtraMoveWhoseMessageSetsUpTheNextBoardLeavesThatBoardAlone) {
    // As the tutorial does: its next step's board replaces this one while the move's message is heard.
    std::string setsUpOn;
    for (const char* message : {"on-piece-moved-valid", "on-extra-move"}) {
        // One listener is added for each message, and `setsUpOn` chooses which of them acts, so
        // the same board serves both halves of the test. `message` is captured by value because
        // the loop variable is gone when the listener runs.
        QxMessenger::AddListener(message, loop->Object(), [&, message] {
            if (setsUpOn == message) {
                setup->Setup();
            }
        });
    }
    // Taken from the stored match and not from the loop, so it shows the pieces as a freshly set
    // up board must have them.
    const std::vector<VornCore::Piece> stored = VornCore::GameState::FromJson(data->TovaroGameState.Current).pieces;

    setsUpOn = "on-piece-moved-valid";
    // The new board is set up in the middle of this drag, while the move is still being announced.
    // Whatever the loop does after the message must not write the old move onto it.
    Drag({2, 0}, {2, 1});
    EXPECT_FALSE(loop->uncommittedTurn) << "the move stayed with the board it was made on";
    EXPECT_EQ(loop->GetGameState().pieces, stored);

    setsUpOn = "on-extra-move";
    // With `setsUpOn` changed, this drag is an ordinary move again, which is needed before the
    // extra move can be started at all.
    Drag({2, 0}, {2, 1});
    ASSERT_TRUE(controller->CanUseExtraMove);
    controller->ButtonExtraMoves->Click();
    EXPECT_FALSE(loop->isExtra) << "the new board's next move is an ordinary one";
    EXPECT_FALSE(loop->uncommittedTurn);
}

TEST_F(PlayScreen, SubmitShowsWhileATurnWaitsOnThePlayersTurnOrAtTheEndAndTheArrowsOtherwise) {
    // `Expected` has one digit for each object, 1 for shown. A finished match with a turn waiting
    // gives "1100" even off the player's turn, and one with nothing waiting gives "0000". In a
    // running match a waiting turn counts only on the player's turn: without it the arrows stay
    // and the result is "0111".
    struct Case {
        bool Finished, Pending, MyTurn, Tutorial;
        const char* Expected;
    };
    // Submit, spacer, back, forward.
    const Case cases[] = {
        {true, false, true, false, "0000"},  {true, true, false, false, "1100"},  {false, true, true, false, "1100"},
        {false, true, false, false, "0111"}, {false, false, true, false, "0111"}, {false, true, true, true, "1100"},
        {false, false, false, true, "0111"},
    };
    // The turn is never played on the board. It only has to be in the group so that something is
    // waiting.
    const VornCore::Turn turn = VornCore::Turn::Create(loop->GetGameState().players[0], {2, 0}, {0, 1}, false);
    for (const Case& c : cases) {
        data->TovaroRunningGame->IsFinished = c.Finished;
        data->TovaroRunningGame->IsMyTurn = c.MyTurn;
        data->IsTutorialActive = c.Tutorial;
        // The tutorial's own flag stands for the turn in a tutorial.
        data->HasUncommitedTurnInTutorial = c.Tutorial && c.Pending;
        // Cleared for every case, and left empty in the tutorial cases so that only the tutorial's
        // flag can bring up the submit button there.
        loop->uncommittedTurn.reset();
        if (c.Pending && !c.Tutorial) {
            loop->uncommittedTurn = VornCore::TurnGroup{.turns = {turn}};
        }
        Frame();
        std::string shown;
        for (const auto& object :
             {buttons->SubmitObject, buttons->Spacer, buttons->ReplayLeftObject, buttons->ReplayRightObject}) {
            shown += object->IsActive() ? '1' : '0';
        }
        EXPECT_EQ(shown, c.Expected) << "finished " << c.Finished << ", pending " << c.Pending << ", my turn "
                                     << c.MyTurn << ", tutorial " << c.Tutorial;
    }
    // An empty turn group waits for nothing.
    data->TovaroRunningGame->IsFinished = true;
    // The last case was a tutorial one, so this is reset before the loop's own turn group counts
    // again.
    data->IsTutorialActive = false;
    // The optional holds a value now but no turns, so asking merely whether it is set would show
    // the submit button wrongly.
    loop->uncommittedTurn = VornCore::TurnGroup{};
    Frame();
    EXPECT_FALSE(buttons->SubmitObject->IsActive());
}

TEST_F(PlayScreen, TheReplayArrowsStepBackToTheFirstTurnAndForwardToTheBoard) {
    Frame();
    EXPECT_TRUE(IsInteractable(buttons->ReplayLeftObject));
    EXPECT_FALSE(IsInteractable(buttons->ReplayRightObject)) << "the board is the newest step";
    QxMessenger::Broadcast("ui.replay.left");
    Frame();
    // Two turns are stored, so the board itself is step 2. The first step back leads to 1 and the
    // next to 0, where there is nothing earlier and the left arrow is switched off.
    EXPECT_EQ(loop->replayTargetTurnIdx, 1);
    EXPECT_TRUE(IsInteractable(buttons->ReplayLeftObject));
    EXPECT_TRUE(IsInteractable(buttons->ReplayRightObject));
    QxMessenger::Broadcast("ui.replay.left");
    Frame();
    EXPECT_EQ(loop->replayTargetTurnIdx, 0);
    EXPECT_FALSE(IsInteractable(buttons->ReplayLeftObject));
    EXPECT_TRUE(IsInteractable(buttons->ReplayRightObject));
}

TEST_F(PlayScreen, ARefreshKeepsTheTurnsNotYetConfirmedUntilTheStoredMatchChanges) {
    Engine::SceneObject& screenObject = Engine::Scene::Create("Play");
    UIScreen& screen = screenObject.AddComponent<UIScreen>();
    // The play screen's part sits on a child of the `UIScreen`, and `Refresh()` on the parent has
    // to reach it.
    screenObject.AddChild("board").AddComponent<UIPlayscreen>();
    screen.Show();
    Drag({2, 0}, {2, 1});
    ASSERT_TRUE(loop->uncommittedTurn);
    // The stored match is the same as when the board was set up, so building it again would only
    // throw away the player's unconfirmed move.
    screen.Refresh();
    EXPECT_TRUE(loop->uncommittedTurn) << "nothing new came";
    EXPECT_NE(loop->GetGameState().GetPieceAt({2, 1}), nullptr);

    // The match was given up by the other side meanwhile.
    data->TovaroRunningGame->IsFinished = true;
    // The stored boards have not changed, only `IsFinished` has, and that must be enough to build
    // the board anew. The unconfirmed move goes with the old one, so {2, 1} is empty again.
    screen.Refresh();
    EXPECT_FALSE(loop->uncommittedTurn);
    EXPECT_EQ(loop->GetGameState().GetPieceAt({2, 1}), nullptr);
}

TEST_F(PlayScreen, ARefreshBeforeANewBoardHasStartedLeavesItToItsStart) {
    // The lobby may open a second match while the board of the first is still being built.
    GameSetup& fresh = Engine::Scene::Create("second board").AddComponent<GameSetup>();
    fresh.Prefab = Playfield;
    // No frame has passed since the component was added, so its own start has not run yet. The
    // call must cope with that and leave no exception in the log.
    fresh.Setup();
    EXPECT_TRUE(log.Take(Engine::LogType::Exception).empty());
}
