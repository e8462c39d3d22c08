/*
 * Checks the playable board scene from mouse drag to stored turn, comparing what the views show
 * with what the rules state holds. A test that needs a match puts it into a `Data` component
 * before the scene is built, because the set-up reads it from there; without one, the default map
 * opens and both sides move on this device. Drags and broadcast messages then drive the
 * `GameLoop`, and the messages it sends back are collected in `heard`. Moves gather in
 * `uncommittedTurn` until they are confirmed or undone. Hooks in `PlayfieldShell` take the place
 * of the surrounding lobby.
 */
#include "app/backends/Backends.h"
#include "app/scenes/BoardScene.h"
#include "app/theme/Palette.h"
#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextRenderer.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/PlayfieldShell.h"
#include "rules/SOFields.h"
#include "support/BlankPictures.h"
#include "support/BoardPointer.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// A base of its own, listed before `EngineTest`, so that the folder exists when its path is handed
// to that constructor and is removed after the engine part is torn down. As a member of `Board` it
// would be constructed too late.
struct DataFolder {
    TempFolder Folder;
};

/// The board scene on a phone's screen, driven by the mouse.
class Board : DataFolder, public EngineTest {
protected:
    Board() : EngineTest({.PersistentDataPath = Folder.Path}) {
        // The size is set before any scene is built, so the camera and the pointer's pixel
        // positions work from the same portrait screen.
        Engine::Screen().Width = 390;
        Engine::Screen().Height = 780;
        Engine::Pictures::Use(std::make_shared<BlankPictures>());
        Engine::SceneObject& ear = Engine::Scene::Create("ear");
        for (const char* name : {"on-piece-moved", "on-piece-moved-valid", "on-piece-moved-invalid", "replay-finished",
                                 "ui.winlose.win", "ui.winlose.lose", "ui.winlose.hide"}) {
            // Capturing `name` by value copies a pointer to a string literal, which outlives the
            // loop; a reference to the loop variable would dangle by the time a message comes.
            QxMessenger::AddListener(name, ear, [this, name] { heard.emplace_back(name); });
        }
        // This message carries the game state, so it needs a listener with that argument type and
        // can't join the loop above.
        QxMessenger::AddListener<const VornCore::GameState&>("undo", ear,
                                                             [this](const auto&) { heard.emplace_back("undo"); });
    }

    ~Board() override {
        // Tests store lambdas in these hooks that refer to their own local variables, which are
        // gone by now. Clearing them keeps the next test from calling into a dead stack frame.
        PlayfieldShell::Clear();
        if (TApi::IsInitialised()) {
            TApi::Shutdown();
        }
    }

    /// The board, from `Data` if it is given a match.
    GameLoop& Open() {
        // `OpenMatch` and any hooks the opening uses must come before this.
        BuildBoardScene();
        Frames(3);
        EXPECT_TRUE(GameLoop::Instance());
        // Drops whatever the set-up itself broadcast, so a test can compare the whole list with
        // the messages its own actions caused.
        heard.clear();
        return *GameLoop::Instance();
    }

    Data& OpenMatch() {
        Engine::SceneObject& holder = Engine::Scene::Create("data");
        Data& data = holder.AddComponent<Data>();
        // Marks the component as holding a match. The caller still has to fill in the stored state
        // before `Open`.
        data.HasData = true;
        return data;
    }

    void Drag(Vector2i from, Vector2i to) {
        BoardPointer::Drag(from, to, [this] { Frame(); });
    }

    /// Until every shove has ended.
    void Settle() { Frames(60, 0.05); }

    /// Each view stands where its rules piece does, in the game or out of it.
    static void ExpectViewsAgree(const GameLoop& loop) {
        const auto& rules = loop.GetGameState().pieces;
        // A failed assertion leaves just this helper, not the calling test, but it does stop the
        // loop below from indexing past the shorter list. Views and rules pieces are paired by
        // index, so both lists must keep the same order.
        ASSERT_THAT(loop.pieces, SizeIs(rules.size()));
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const Piece& view = *loop.pieces[i];
            EXPECT_EQ(view.Pos, rules[i].pos) << "piece " << i;
            EXPECT_EQ(view.IsInGame, !rules[i].isOutOfGame) << "piece " << i;
            // For a piece out of the game, the square and the flag must agree, while its place in
            // the world is left unchecked.
            if (!rules[i].isOutOfGame) {
                EXPECT_EQ(view.Object().Transform.Position(), loop.ToWorld(rules[i].pos)) << "piece " << i;
            }
        }
    }

    // Looks in the rules state, which has the result of a move as soon as the drag ends, while the
    // views are still on their way.
    static const VornCore::Piece* PieceAt(const GameLoop& loop, Vector2i pos) {
        return loop.GetGameState().GetPieceAt(pos);
    }

    // Message names in the order they arrived; several tests compare this order exactly.
    std::vector<std::string> heard;
};

/// A match against "bot" on a small map, seen by "me" in seat 0, with no session.
VornCore::GameState Match(std::string_view text) {
    VornCore::GameState state = GameSetup::LoadPlayfield("Test", text, 0, 0);
    // The index in `players` is the seat: "me" is `Player0` and owns the pieces written as 1,
    // "bot" owns those written as 2. The last line of a map text is y = 0, so seat 0 starts at the
    // bottom.
    state.players = {std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "me", .Name = "Me"}),
                     std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "bot", .Name = "<b>Bot</b>"})};
    // Shares the pointer with the seat rather than copying the player, so the side to move stays
    // the same person even if the seats are swapped later.
    state.activePlayer = state.players[0];
    return state;
}

// Writes the match in the form the backend delivers it, with states and turns as JSON text.
// `Initial` is not set here, so a test that wants a replay must set it itself, and history entries
// are added to those already there.
void Store(Data& data, const VornCore::GameState& state, std::vector<VornCore::TurnGroup> history = {}) {
    data.TovaroRunningGame = Tovaro::RunningGame{.Id = "m1", .Opponent = Tovaro::Player{.Id = "bot"}};
    data.TovaroGameState.Current = VornCore::GameState::ToJson(state);
    for (const VornCore::TurnGroup& group : history) {
        data.TovaroGameState.History.push_back({.Payload = VornCore::TurnGroup::ToJson(group)});
    }
}

} // namespace

TEST_F(Board, BothSidesShoveTheirLinesOnTheDefaultMap) {
    GameLoop& loop = Open();
    ASSERT_THAT(loop.cells, SizeIs(49));
    // The dump opens with a line break and then goes from y = 6 down to y = 0. Square {1, 0} is
    // thus the second character of the last line, a 1.
    EXPECT_EQ(loop.DumpPlayfield(SOFields::Load().Default.text), "\n3222223\n0222220\n0000000\n0000000\n0000000"
                                                                 "\n0111110\n4111114");

    // Finds a view by its present square, so both views are looked up before the drag changes
    // those squares. The references then follow the same two pieces.
    const auto viewAt = [&](Vector2i pos) { return *std::ranges::find(loop.pieces, pos, &Piece::Pos); };
    const Engine::Ref<Piece> moved = viewAt({1, 0});
    const Engine::Ref<Piece> ahead = viewAt({1, 1});
    Drag({1, 0}, {1, 1});
    EXPECT_THAT(heard, ElementsAre("on-piece-moved", "on-piece-moved-valid"));
    // Column 1 held own pieces at y = 0 and y = 1. Pushing the rear one up by a square moves both,
    // so {1, 2}, which was empty, is now taken.
    EXPECT_EQ(PieceAt(loop, {1, 2})->owner, VornCore::Owner::Player0);
    ASSERT_TRUE(loop.uncommittedTurn);
    EXPECT_THAT(loop.uncommittedTurn->turns, SizeIs(1));
    // The stagger: the moved piece waits seven units of 0.04 seconds, the one ahead of it six.
    const Engine::Vec3 released = moved->Object().Transform.Position();
    // Six frames of 0.05 seconds make 0.30. The front piece's wait of 0.24 runs out in the fifth
    // frame and it has arrived by the sixth; the rear one's wait of 0.28 runs out in the sixth, so
    // it still stands where the mouse let go and arrives in the seventh.
    Frames(6, 0.05);
    EXPECT_EQ(ahead->Object().Transform.Position(), loop.ToWorld({1, 2}));
    EXPECT_EQ(moved->Object().Transform.Position(), released);
    Frame(0.05);
    EXPECT_EQ(moved->Object().Transform.Position(), loop.ToWorld({1, 1}));
    Settle();
    ExpectViewsAgree(loop);

    // With no match loaded, the other side may move straight after the first, without a confirm in
    // between.
    Drag({3, 5}, {3, 4});
    EXPECT_EQ(PieceAt(loop, {3, 4})->owner, VornCore::Owner::Player1);
    Settle();
    ExpectViewsAgree(loop);
}

TEST_F(Board, AMoveReleasedWhileTheLastShoveAnimatesLeavesViewsAndRulesInAgreement) {
    GameLoop& loop = Open();
    // No `Settle` between the four drags, so each later one starts while views may still be
    // moving. The last takes the upper side's piece back from {2, 4} to {2, 5}, next to the square
    // where the third has just arrived.
    Drag({2, 1}, {2, 2});
    Drag({2, 5}, {2, 4});
    Drag({2, 2}, {2, 3});
    Drag({2, 4}, {2, 5});
    Settle();
    // When both sides play here, the moves of both collect in the same uncommitted turn.
    EXPECT_THAT(loop.uncommittedTurn->turns, SizeIs(4));
    ExpectViewsAgree(loop);
}

TEST_F(Board, RefusesThePiecesOfTheSideNotToMoveAndMovesThatBreakTheRunRule) {
    Data& data = OpenMatch();
    // The amber piece at the bottom may not shove the two blue ones above it.
    Store(data, Match("0000\n0220\n0110\n3004"));
    GameLoop& loop = Open();
    // The JSON text stands for the whole state, so comparing it later catches a change in any
    // field that is written out.
    const std::string before = VornCore::GameState::ToJson(loop.GetGameState());

    // The square holds a 2, the bot's piece, while "me" is to move. Not even "on-piece-moved" is
    // sent, so the drag never began.
    Drag({1, 2}, {1, 1});
    EXPECT_THAT(heard, IsEmpty()) << "the other side's piece was picked up";
    // Column 2 reads empty, own, other, empty from the bottom up: one piece against one. The drag
    // is taken up, as the piece is the mover's, and then turned down on release.
    Drag({2, 1}, {2, 2});
    EXPECT_THAT(heard, ElementsAre("on-piece-moved", "on-piece-moved-invalid"));
    EXPECT_EQ(VornCore::GameState::ToJson(loop.GetGameState()), before);
    EXPECT_FALSE(loop.uncommittedTurn);
    ExpectViewsAgree(loop);
}

TEST_F(Board, UndoPutsTheBoardBackWhereTheTurnBegan) {
    GameLoop& loop = Open();
    const std::string start = VornCore::GameState::ToJson(loop.GetGameState());
    Drag({1, 1}, {1, 2});
    Drag({1, 5}, {1, 4});
    // One undo takes back everything since the turn began, here a move by either side.
    QxMessenger::Broadcast("ui.game.undo");
    Settle();
    EXPECT_EQ(VornCore::GameState::ToJson(loop.GetGameState()), start);
    EXPECT_FALSE(loop.uncommittedTurn);
    ExpectViewsAgree(loop);
    // The list also holds the messages of the two drags, so the test looks for this one among
    // them.
    EXPECT_THAT(heard, testing::Contains("undo"));

    // A set-up starts afresh: nothing of the earlier match can be undone.
    Drag({1, 1}, {1, 2});
    // Setting up again with a move still uncommitted must drop that move as well. The undo that
    // follows therefore has to leave the fresh state as it is and the board still open to drags.
    GameSetup& setup = *Engine::Scene::Find<GameSetup>();
    setup.Setup();
    Frame();
    const std::string reopened = VornCore::GameState::ToJson(loop.GetGameState());
    QxMessenger::Broadcast("ui.game.undo");
    EXPECT_EQ(VornCore::GameState::ToJson(loop.GetGameState()), reopened);
    EXPECT_TRUE(loop.isDraggingPossible);
}

TEST_F(Board, AnExtraMoveSpendsTheExtraMoveHeld) {
    Data& data = OpenMatch();
    VornCore::GameState state = Match("220\n000\n010\n314");
    // One count for each seat: seat 0 holds one extra move and seat 1 none.
    state.extraMoves = {1, 0};
    state.extraMoveLimit = 1;
    Store(data, state);
    GameLoop& loop = Open();

    // Set directly, as there is no button in this scene. The flag marks the next move as an extra
    // one and is cleared once that move is made, while the count goes from 1 to 0.
    loop.isExtra = true;
    Drag({1, 1}, {2, 2});
    ASSERT_TRUE(loop.uncommittedTurn);
    EXPECT_TRUE(loop.uncommittedTurn->turns.at(0).isExtra);
    EXPECT_FALSE(loop.isExtra);
    EXPECT_EQ(loop.GetGameState().GetExtraMoves(0).x(), 0);
}

TEST_F(Board, CoveringTheFinishSquaresWinsTheMatch) {
    Data& data = OpenMatch();
    data.TovaroRunningGame.reset();
    // Without a running game the turn stays on this device, as when both sides play here.
    data.TovaroGameState.Current = VornCore::GameState::ToJson(Match("3024\n1020\n1020\n1000"));
    GameLoop& loop = Open();
    // Own pieces fill column 0 from y = 0 to y = 2, and the finish square, written as 3, lies
    // above them at {0, 3}. Moving the front piece one up covers it.
    Drag({0, 2}, {0, 3});
    Settle();
    EXPECT_FALSE(loop.isDraggingPossible) << "a move that ends the match leaves the board still";
    // Removes the messages of the move itself, so that the result can be shown to come with the
    // confirm and not earlier.
    heard.clear();
    QxMessenger::Broadcast("ui.game.confirm");
    EXPECT_THAT(heard, ElementsAre("ui.winlose.win"));
    EXPECT_TRUE(loop.isWinner);
}

TEST_F(Board, ConfirmSendsTheTurnOnceAndHandsOverToTheLobby) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    Await(TApi::RequestGameRunFromRandom());
    TApi::Update();
    const std::vector<Tovaro::RunningGame> games = Await(TApi::ListRunningGames());
    ASSERT_THAT(games, SizeIs(1));
    Tovaro::GameState stored = Await(TApi::GetRunningGameState(games[0]));

    Data& data = OpenMatch();
    data.TovaroRunningGame = games[0];
    data.TovaroGameState = stored;
    int handedOver = 0;
    // Counts instead of setting a flag, because the test is about the turn being handed over once
    // and not twice.
    PlayfieldShell::TurnWasSent = [&] { ++handedOver; };
    GameLoop& loop = Open();
    // Asks the rules for a legal move, so the test doesn't depend on the seat or map the backend
    // chose.
    const VornCore::MoveList moves =
        VornCore::Gameplay::ListMoves(loop.GetGameState(), std::nullopt, loop.GetGameState().activePlayer);
    ASSERT_FALSE(moves.empty());
    ASSERT_EQ(*loop.GetGameState().activePlayer->Id, GameLoop::MePlayerId()) << "either side may have opened the match";
    Drag(moves[0].pos, moves[0].pos + moves[0].dir);
    ASSERT_TRUE(loop.uncommittedTurn);

    // The second message arrives while the first send may still be under way, and it must not
    // start another.
    QxMessenger::Broadcast("ui.game.confirm");
    QxMessenger::Broadcast("ui.game.confirm");
    EXPECT_TRUE(FramesUntil([&] { return handedOver > 0; }));
    // Gives a second hand-over time to show itself before the count is checked.
    Frames(10);
    EXPECT_EQ(handedOver, 1);
    stored = Await(TApi::GetRunningGameState(games[0]));
    // At least one, since the opponent may already have answered.
    EXPECT_THAT(stored.History, SizeIs(testing::Ge(1)));
}

TEST_F(Board, OpeningWithAReplayPlaysTheLastTurnsAgainAndReturnsToTheBoard) {
    Data& data = OpenMatch();
    VornCore::GameState state = Match("0222\n0000\n0000\n1110");
    VornCore::Gameplay driver;
    // The driver works on its own copy, so `state` remains the board before both turns and can
    // serve as `Initial`, while `driver.State` becomes `Current`.
    driver.State = state;
    const VornCore::Turn first = VornCore::Turn::Create(state.players[0], {0, 0}, {0, 1}, false);
    driver.ApplyTurn(first, false);
    const VornCore::Turn second = VornCore::Turn::Create(state.players[1], {1, 3}, {0, -1}, false);
    driver.ApplyTurn(second, false);
    data.TovaroGameState.Initial = VornCore::GameState::ToJson(state);
    Store(data, driver.State, {{.turns = {first}}, {.turns = {second}, .Sticker = "gg"}});
    data.ShowReplay = true;
    PlayfieldShell::ShowInitialReplay = [] { return true; };
    // 1 is a fully covered screen. Reading it through a reference lets the test lift the cover
    // later.
    float fade = 1;
    PlayfieldShell::FadeAlpha = [&] { return fade; };

    GameLoop& loop = Open();
    ASSERT_THAT(loop.replay.Steps, SizeIs(2));
    Settle();
    EXPECT_TRUE(loop.isReplayActive) << "the replay waits for the screen to fade in";
    // Pieces are numbered from the bottom row up: 0 to 2 are the three own ones, so 3 is the bot's
    // at {1, 3}. It has not yet moved to {1, 2}.
    EXPECT_EQ(loop.pieces[3]->Pos, (Vector2i{1, 3})) << "the board before the opponent's turn";
    fade = 0;
    Settle();
    EXPECT_FALSE(loop.isReplayActive);
    EXPECT_THAT(heard, testing::Contains("replay-finished"));
    ExpectViewsAgree(loop);

    // There are two steps and the replay stands at its end, so going left twice targets index 0,
    // the board before either turn.
    QxMessenger::Broadcast("ui.replay.left");
    QxMessenger::Broadcast("ui.replay.left");
    EXPECT_EQ(loop.replayTargetTurnIdx, 0);
    Settle();
    EXPECT_EQ(loop.pieces[0]->Pos, (Vector2i{0, 0}));
    Drag({1, 0}, {1, 1});
    EXPECT_FALSE(loop.uncommittedTurn) << "a replay takes no moves";
}

TEST_F(Board, AnOpponentsTurnOfTwoMovesReplaysAMoveASecondAndTellsOnlyItsEnd) {
    Data& data = OpenMatch();
    VornCore::GameState state = Match("0222\n0000\n0000\n1110");
    VornCore::Gameplay driver;
    driver.State = state;
    // Both moves belong to the bot and go into one turn group, unlike the two groups of the test
    // above.
    const VornCore::Turn first = VornCore::Turn::Create(state.players[1], {1, 3}, {0, -1}, false);
    const VornCore::Turn second = VornCore::Turn::Create(state.players[1], {2, 3}, {0, -1}, false);
    driver.ApplyTurn(first, false);
    driver.ApplyTurn(second, false);
    data.TovaroGameState.Initial = VornCore::GameState::ToJson(state);
    Store(data, driver.State, {{.turns = {first, second}}});
    data.ShowReplay = true;
    PlayfieldShell::ShowInitialReplay = [] { return true; };

    GameLoop& loop = Open();
    // 25 frames of 0.05 seconds are 1.25 seconds: long enough for the first move, too short for
    // the second. The 40 frames further down add two seconds, which covers the rest.
    Frames(25, 0.05);
    EXPECT_EQ(loop.pieces[3]->Pos, (Vector2i{1, 2})) << "the first move, after a look at the board before it";
    EXPECT_EQ(loop.pieces[4]->Pos, (Vector2i{2, 3})) << "the second waits its turn";
    // Replayed moves don't send the messages that dragged ones do.
    EXPECT_THAT(heard, IsEmpty());
    Frames(40, 0.05);
    EXPECT_FALSE(loop.isReplayActive);
    // The result, which the replay leads up to, comes after it.
    EXPECT_THAT(heard, ElementsAre("replay-finished", "ui.winlose.lose"));
    ExpectViewsAgree(loop);
}

TEST_F(Board, AStoredStateThatCannotBeReadLeadsBackToMainAlsoOnARefresh) {
    Data& data = OpenMatch();
    data.TovaroRunningGame = Tovaro::RunningGame{.Id = "m1"};
    data.TovaroGameState.Current = "{not a state";
    std::vector<std::string> shown;
    int wentToMain = 0;
    // Answers at once, as if the player had pressed OK, so each failed set-up runs through to the
    // main screen within the same call.
    PlayfieldShell::ShowModal = [&](const std::string& message, const std::function<void()>& onOk) {
        shown.push_back(message);
        onOk();
    };
    PlayfieldShell::GotoMain = [&] { ++wentToMain; };
    Open();
    // The second set-up is called directly, which gives the second message and the second return
    // to main.
    Engine::Scene::Find<GameSetup>()->Setup();
    EXPECT_THAT(shown, SizeIs(2));
    EXPECT_EQ(wentToMain, 2);
    // The failed reading is logged as an exception; the test expects that and takes it out of the
    // log.
    log.Take(Engine::LogType::Exception);
}

TEST_F(Board, TheSecondSeatSeesTheBoardTurnedWithItsOwnPiecesAmberAndUpright) {
    Data& data = OpenMatch();
    VornCore::GameState state = Match("0222\n0000\n0000\n1110");
    // Puts "me" in seat 1. The active player is held by its own pointer, so "me" is still the one
    // to move.
    std::swap(state.players[0], state.players[1]);
    Store(data, state);
    GameLoop& loop = Open();
    ASSERT_FALSE(loop.IsLocalPlayer(loop.GetGameState().players[0]));

    const Engine::Transform& eye = Engine::Camera::Main()->Object().Transform;
    EXPECT_TRUE(Engine::IsSameRotation(eye.Rotation(), Engine::AngleAxis(180, Engine::Forward)));
    // A larger pixel y is higher up, so y = 0 now lies above y = 3.
    EXPECT_GT(BoardPointer::Pixel({0, 0}).y, BoardPointer::Pixel({0, 3}).y) << "seat 0's side is at the top";
    // The last piece is in the top row of the text, at {3, 3}, and so belongs to seat 1. Its
    // colour follows who is looking, not the seat.
    const Piece& mine = *loop.pieces.back();
    ASSERT_FALSE(mine.IsPlayer0);
    EXPECT_EQ(mine.Renderer->Color, Theme::Colors::Local);
    EXPECT_TRUE(Engine::IsSameRotation(mine.Renderer->Object().Transform.Rotation(), eye.Rotation()));
}

TEST_F(Board, TheDistanceOverlayWritesEachSquaresGoalDistancesOnIt) {
    // The setting is global, so it is on just while the scene is built and is put back before any
    // check can end the test.
    VornConfig::global.ShowDistances = true;
    const GameLoop& loop = Open();
    VornConfig::global.ShowDistances = false;
    const auto labelAt = [&](Vector2i pos) {
        const Cell& cell = **std::ranges::find(loop.cells, pos, &Cell::Pos);
        EXPECT_TRUE(cell.Text->IsActive());
        return cell.Text->GetComponent<Engine::TextRenderer>()->Text;
    };
    // The first number is the distance to the nearest 3, the second to the nearest 4. {0, 6} is
    // itself a 3 and lies six rows from the 4 at {0, 0}. From {3, 3} the corners are three columns
    // and three rows away yet count as 3, so a diagonal step counts as one.
    EXPECT_EQ(labelAt({0, 6}), "0 | 6");
    EXPECT_EQ(labelAt({3, 3}), "3 | 3");
}
