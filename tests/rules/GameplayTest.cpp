/*
 * Drives whole turns through Gameplay and checks what they leave behind: the state, the history,
 * the messages sent to listeners and the way back through Undo. The fixture starts each test from
 * the opening board and keeps its text for comparison. CheckTurn tries one turn on a separate
 * driver, and the random matches call it before every move they make, so the rules are tested on
 * positions nobody wrote down.
 */
#include "rules/Gameplay.h"

#include "kit/QxMessenger.h"
#include "kit/QxRandomHelper.h"
#include "rules/Positions.h"
#include "rules/SOFields.h"
#include "rules/VornAi.h"
#include "support/EngineTest.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

using namespace VornCore;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class GameplayTest : public EngineTest {
protected:
    template <class Argument>
    void Listen(std::string_view name, QxCallback<const Argument&> listener) {
        QxMessenger::AddListener<const Argument&>(name, Engine::Scene::Create(), std::move(listener));
    }

    Gameplay gameplay = Driving(Position(Opening));
    // Must stay below gameplay: members are initialised in the order of their declaration, and
    // this one reads gameplay.State.
    const std::string opening = GameState::ToJson(gameplay.State);
};

/// Plays the turn on a copy and takes it back, checking what must hold after any turn.
void CheckTurn(const GameState& before, const Turn& turn) {
    Gameplay gameplay = Driving(before);
    const GameState& state = gameplay.State;
    // A fatal assert leaves just this function, so a caller has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(gameplay.IsValidTurn(turn));
    gameplay.ApplyTurn(turn, false);

    const std::string text = GameState::ToJson(state);
    const GameState read = GameState::FromJson(text);
    ASSERT_EQ(GameState::ToJson(read), text);
    ASSERT_TRUE(GameState::AreEqual(read, state));

    // The square just past the pushed line decides whether a piece is lost. With pieces at (1,0)
    // and (2,0) moving east it is (3,0). Off the board GetField answers Empty too, so the edge
    // counts as a hole.
    const Vector2i beyond = Gameplay::PiecesInDir(before, turn.pos, turn.dir).ToVector().back().pos + turn.dir;
    const int lost = before.GetField(beyond.x, beyond.y).type == FieldType::Empty ? 1 : 0;
    ASSERT_EQ(GameState::CountPiecesInPlay(state.pieces), GameState::CountPiecesInPlay(before.pieces) - lost);
    for (const Piece& piece : state.pieces) {
        const FieldType ground = state.GetField(piece.pos.x, piece.pos.y).type;
        ASSERT_NE(ground, FieldType::Blocker);
        ASSERT_EQ(piece.isOutOfGame, ground == FieldType::Empty);
        // Comparing addresses also catches two pieces in play on one square, since GetPieceAt can
        // return just one of them.
        ASSERT_EQ(state.GetPieceAt(piece.pos), piece.isOutOfGame ? nullptr : &piece);
    }

    GameState sameMover = state;
    // An ordinary turn hands the move to the other side, so the mover is put back before the score
    // of the resulting state is compared with the score worked out from the turn.
    sameMover.activePlayer = before.activePlayer;
    ASSERT_EQ(VornAi::EvaluateStateForVornOut(before, turn), VornAi::EvaluateStateForVornOut(before, sameMover));

    gameplay.Undo();
    ASSERT_EQ(GameState::ToJson(state), GameState::ToJson(before));
}

} // namespace

TEST_F(GameplayTest, UndoTakesBackEveryTurnSinceTheLastUndo) {
    gameplay.ApplyTurn(TurnOf("a", {1, 0}, South), false);
    EXPECT_EQ(gameplay.State.activePlayer, gameplay.State.players[1]);
    // An extra turn by "a" while "b" is to move leaves "b" to move.
    gameplay.ApplyTurn(TurnOf("a", {2, 0}, North, true), false);
    EXPECT_EQ(gameplay.State.activePlayer, gameplay.State.players[1]);
    EXPECT_EQ(gameplay.History.size(), 2u);

    gameplay.Undo();
    EXPECT_EQ(GameState::ToJson(gameplay.State), opening);
    EXPECT_THAT(gameplay.History, IsEmpty());

    // With an empty history Undo has nothing to restore and must leave later edits alone.
    gameplay.State.fieldName = "changed since";
    gameplay.Undo();
    EXPECT_EQ(gameplay.State.fieldName, "changed since");
}

TEST_F(GameplayTest, ListenersHearOfEachChange) {
    std::vector<std::string> heard;
    const auto note = [&](std::string_view name, const GameState& state) {
        heard.push_back(fmt::format("{} {} {}", name, *state.activePlayer->Id, gameplay.History.size()));
    };
    Listen<Turn>("turn", [&](const Turn& turn) { note(turn.pos.ToString(), gameplay.State); });
    Listen<Gameplay>("state.update", [&](const Gameplay& driver) { note("update", driver.State); });
    Listen<GameState>("undo", [&](const GameState& state) { note("undo", state); });
    Listen<GameState>("undo.animation", [&](const GameState& state) { note("animation", state); });

    gameplay.ApplyTurn(TurnOf("a", {1, 1}, North), true);
    gameplay.ApplyTurn(TurnOf("b", {1, 5}, South), false);
    gameplay.Undo();
    gameplay.Undo();

    // The first turn is told before it is applied and the update after it, hence 0 and then 1 in
    // the history. The second turn passes false and stays silent. Both calls of Undo are told,
    // though the second finds nothing to take back.
    EXPECT_THAT(heard,
                ElementsAre("1 / 1 a 0", "update b 1", "undo a 0", "animation a 0", "undo a 0", "animation a 0"));
}

TEST_F(GameplayTest, AListenerMayStartAnotherMatchInTheMiddleOfATurn) {
    gameplay.ApplyTurn(TurnOf("a", {1, 1}, North), false);
    Listen<Turn>("turn", [&](const Turn&) { gameplay = Driving(Position(Opening)); });

    gameplay.History[0].pos = {2, 1};
    // The argument lives inside the history that the listener replaces, so ApplyTurn must not read
    // it afterwards, nor carry the old turn into the new match.
    gameplay.ApplyTurn(gameplay.History[0], true);

    EXPECT_EQ(GameState::ToJson(gameplay.State), opening);
    EXPECT_THAT(gameplay.History, IsEmpty());
}

TEST_F(GameplayTest, RandomMatchesKeepTheRulesAtEveryMove) {
    // Besides the maps, boards on either side of 64 squares: the rules answer the same on and off a single mask.
    std::vector<MapText> maps = SOFields::Load().Fields;
    maps.push_back({"8 by 8", "32222223 02222220 00000000 00090000 0000x000 00000000 01111110 41111114"});
    maps.push_back({"9 by 7", "322222223 022222220 000000000 0000x0000 000090000 011111110 411111114"});
    maps.push_back({"9 by 8", "322222223 022222220 000000000 000090000 0000x0000 000000000 011111110 411111114"});
    QxRandomHelper::Seed(1);
    for (const MapText& map : maps) {
        SCOPED_TRACE(map.name);
        for (int match = 0; match < 3; ++match) {
            gameplay = Driving(Position(map.text));
            const GameState& state = gameplay.State;
            while (!gameplay.CalculateOutcome().isFinished) {
                const std::vector<Turn> turns = VornAi::EnumPossibleTurns(state, {}, state.activePlayer).ToVector();
                // Both lists must agree in order as well as in content.
                ASSERT_TRUE(std::ranges::equal(Gameplay::ListMoves(state, {}, state.activePlayer), turns, {}, {},
                                               &Turn::AsMove));
                const Turn turn = QxRandomHelper::PickRandom(turns);
                ASSERT_NO_FATAL_FAILURE(CheckTurn(state, turn));
                gameplay.ApplyTurn(turn, false);
            }
        }
    }
}
