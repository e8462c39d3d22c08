/*
 * Checks how ScriptedMatches turns a Tutorial::PlayscreenSetup into a game record and a state
 * whose boards and turns are JSON text. The tests hand setups to ParsePlayscreenSetup and read the
 * texts back with GameState::FromJson and TurnGroup::FromJson. The fixture initialises TApi with a
 * mock backend and takes the squares for the scripted moves from the map itself. Reordering pieces
 * and converting the matches that follow the tutorial are tested on their own.
 */
#include "shell/accounts/ScriptedMatches.h"

#include "backend/BackendTrackingDisabled.h"
#include "backend/TApi.h"
#include "rules/GameState.h"
#include "rules/LoadPlayfield.h"
#include "rules/Turn.h"
#include "support/EngineTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using VornCore::Owner;
using VornCore::Piece;

namespace {

/// Two pieces a side on a board of five by five, the middle rows empty.
constexpr const char* Open = "30220\n"
                             "00000\n"
                             "00000\n"
                             "00000\n"
                             "01104";

// The id differs from "me", which ConvertPostTutorialGameStates puts in when there is no session,
// so finding it on a board shows that the player passed in was used.
const Tovaro::Player User{.Id = "p-mira", .Name = "Mira"};
const Tovaro::Player Opponent{.Id = "opponent", .Name = "Anna"};

// Scripted positions hold floats, while the board counts in whole squares.
Tutorial::Pos At(Vector2i square) {
    return {.x = static_cast<float>(square.x), .y = static_cast<float>(square.y)};
}

class ScriptedMatchesTest : public EngineTest {
public:
    // TApi is reached through static calls, so it is shut down here to let the next test
    // initialise it with a mock of its own.
    ~ScriptedMatchesTest() override { TApi::Shutdown(); }

protected:
    ScriptedMatchesTest() {
        // NiceMock keeps quiet about calls for which no expectation was set.
        TApi::Initialise("game", [](const Tovaro::Game& game) {
            return TApi::Backends{.Main = std::make_unique<testing::NiceMock<MockBackend>>(game),
                                  .Tracking = std::make_unique<Tovaro::BackendTrackingDisabled>()};
        });
        // The map takes the way through JSON because the boards under test come back in that form
        // too; mine and theirs are then in the same coordinates.
        const VornCore::GameState open =
            VornCore::GameState::FromJson(VornCore::GameState::ToJson(VornCore::LoadPlayfield("tutorial", Open)));
        // Later pieces overwrite earlier ones, so the last piece of each side remains. Any of them
        // would do, as the three rows in front of it are empty.
        for (const Piece& piece : open.pieces) {
            (piece.owner == Owner::Player0 ? mine : theirs) = piece.pos;
        }
        // Towards the empty middle.
        forward = {0, mine.y == 0 ? 1 : -1};
    }

    /// A move of one square towards the other side.
    Tutorial::Move Step(bool isMyTurn, std::vector<Tutorial::AdditionalMove> extras = {}) const {
        // Both sides walk to the middle, so the opponent steps against forward. With mine on row 0
        // and forward (0, 1), the user goes from row 0 to 1 and the opponent from row 4 to 3.
        const Vector2i from = isMyTurn ? mine : theirs;
        const Vector2i to = isMyTurn ? from + forward : from - forward;
        return {.from = At(from), .to = At(to), .isMyTurn = isMyTurn, .additionalMoves = std::move(extras)};
    }

    static VornCore::GameState Read(const std::string& text) { return VornCore::GameState::FromJson(text); }

    Vector2i mine;
    Vector2i theirs;
    // One square from the user's edge to the middle: y is 1 if mine lies on row 0, otherwise -1.
    // Must be set after mine, from which it is derived.
    Vector2i forward;
};

TEST_F(ScriptedMatchesTest, ReadModeWithoutAnInitialPositionHasNoHistory) {
    // A move is given although initialField is missing: with no board to start from, it has to
    // stay out of the history.
    const Tutorial::PlayscreenSetup setup{.opponent = "Anna",
                                          .field = Open,
                                          .selfLostUnused = 1,
                                          .moves = {Step(true)},
                                          .gameName = "first",
                                          .isMyTurn = false,
                                          .timestamptActionRequired = 60};
    const auto [game, state] = ScriptedMatches::ParsePlayscreenSetup(setup, User, Opponent);
    EXPECT_EQ(game.Id, "tutor");
    EXPECT_EQ(state.Id, "tutor");
    EXPECT_EQ(game.Name, "first");
    EXPECT_EQ(game.Opponent, Opponent);
    EXPECT_FALSE(game.IsMyTurn);
    // Only the distance between the two stamps is compared, so the test does not depend on when it
    // runs.
    EXPECT_NEAR(game.TimestampActionRequired - game.TimestampLastChange, 60, 1);
    EXPECT_EQ(state.Initial, state.Current);
    EXPECT_TRUE(state.History.empty());
    EXPECT_TRUE(state.Players.empty());
    EXPECT_EQ(state.ActivePlayer, Opponent);
    const VornCore::GameState current = Read(state.Current);
    // The single selfLostUnused shows up twice: as one extra move for seat 0, and as one piece of
    // the user that is out of the game.
    EXPECT_EQ(current.extraMoves, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(current.CountPieces(Owner::Player0, true), 1) << "a lost piece of the user";
    EXPECT_EQ(*current.players[0], User);
}

TEST_F(ScriptedMatchesTest, ReadModeListsTheMovesAsTurnGroupsWithoutPlayingThem) {
    // Where the main move ends and the first extra begins. From row 0 the three moves would run 0
    // to 1, 1 to 2 and 2 to 3, all on empty squares.
    const Vector2i second = mine + forward;
    const Tutorial::PlayscreenSetup setup{
        .opponent = "Anna",
        .field = Open,
        .initialField = Open,
        .moves = {Step(true, {{.from = At(second), .to = At(second + forward)},
                              {.from = At(second + forward), .to = At(second + forward + forward)}})}};
    const auto [game, state] = ScriptedMatches::ParsePlayscreenSetup(setup, User, Opponent);
    // A move and its extras form one turn group, hence one entry for three turns. The size is
    // asserted because the entry is read next.
    ASSERT_EQ(state.History.size(), 1U);
    EXPECT_EQ(state.History[0].Player, User);
    const VornCore::TurnGroup group = VornCore::TurnGroup::FromJson(state.History[0].Payload);
    ASSERT_EQ(group.turns.size(), 3U);
    EXPECT_FALSE(group.turns[0].isExtra);
    EXPECT_TRUE(group.turns[1].isExtra && group.turns[2].isExtra);
    EXPECT_EQ(group.turns[0].pos, mine);
    EXPECT_EQ(group.turns[2].pos, second + forward);
    EXPECT_EQ(group.turns[2].dir, forward);
    for (const VornCore::Turn& turn : group.turns) {
        EXPECT_EQ(turn.player->Id, User.Id);
    }
    // With a field given and no calculation asked for, the board shown is that field, so the piece
    // still stands where the listed moves begin.
    EXPECT_NE(Read(state.Current).GetPieceAt(mine), nullptr) << "nothing was played";
}

TEST_F(ScriptedMatchesTest, ComputeModePlaysTheMovesOnTheInitialPosition) {
    // The field is no map at all, so the setup can succeed only if the end state comes from
    // initialField and the moves.
    const Tutorial::PlayscreenSetup setup{.opponent = "Anna",
                                          .field = "ignored",
                                          .initialField = Open,
                                          .initialOpponentLostUnused = 2,
                                          .initialSelfLostUnused = 1,
                                          .moves = {Step(true), Step(false)},
                                          .calculateEndStateFromInitialAndMoves = true};
    const auto [game, state] = ScriptedMatches::ParsePlayscreenSetup(setup, User, Opponent);
    ASSERT_EQ(state.History.size(), 2U);
    EXPECT_EQ(state.History[0].Player, User);
    EXPECT_EQ(state.History[1].Player, Opponent);
    EXPECT_EQ(state.ActivePlayer, User);

    const VornCore::GameState initial = Read(state.Initial);
    const VornCore::GameState current = Read(state.Current);
    // The user's count comes first, then the opponent's. Neither step is an extra move, so both
    // counts are the same before and after.
    EXPECT_EQ(initial.extraMoves, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(current.extraMoves, (std::array<int, 2>{1, 2}));
    EXPECT_NE(initial.GetPieceAt(mine), nullptr);
    EXPECT_EQ(current.GetPieceAt(mine), nullptr);
    // Asserted rather than expected, because the next line follows the pointer.
    ASSERT_NE(current.GetPieceAt(mine + forward), nullptr);
    EXPECT_EQ(current.GetPieceAt(mine + forward)->owner, Owner::Player0);
    ASSERT_NE(current.GetPieceAt(theirs - forward), nullptr);
    EXPECT_EQ(current.GetPieceAt(theirs - forward)->owner, Owner::Player1);
}

TEST_F(ScriptedMatchesTest, ABrokenMapFailsTheWholeSetup) {
    // One row has three squares and the other two. The error has to reach the caller instead of
    // turning into a half-filled match.
    const Tutorial::PlayscreenSetup setup{.field = "302\n00"};
    EXPECT_ANY_THROW(ScriptedMatches::ParsePlayscreenSetup(setup, User, Opponent));
}

TEST_F(ScriptedMatchesTest, PiecesThatStayPutKeepTheirIndex) {
    const Piece a{.owner = Owner::Player0, .pos = {0, 0}};
    const Piece b{.owner = Owner::Player1, .pos = {1, 0}};
    const Piece c{.owner = Owner::Player0, .pos = {2, 0}};
    // Shares owner and square with c and differs in isOutOfGame alone, so the matching has to look
    // at that flag as well.
    const Piece lost{.owner = Owner::Player0, .pos = {2, 0}, .isOutOfGame = true};
    std::vector<Piece> pieces{c, b, a, lost};
    // Two swaps are enough: a with c gives a, b, c, lost, and then c with lost gives the master's
    // order.
    ScriptedMatches::RearrangePiecesToMatchAsCloseAsPossible(pieces, std::vector<Piece>{a, b, lost, c});
    EXPECT_THAT(pieces, ElementsAre(a, b, lost, c));

    // A piece that moved is left where the others' swaps put it; a master longer than the pieces is cut.
    std::vector<Piece> moved{b, {.owner = Owner::Player0, .pos = {0, 1}}};
    // Nothing matches a, so index 0 is passed over; b is then swapped to index 1, which pushes the
    // moved piece to 0. The master's third entry has no counterpart.
    ScriptedMatches::RearrangePiecesToMatchAsCloseAsPossible(moved, std::vector<Piece>{a, b, c});
    EXPECT_THAT(moved, ElementsAre(Piece{.owner = Owner::Player0, .pos = {0, 1}}, b));
}

TEST_F(ScriptedMatchesTest, PostTutorialMatchesMarkTheUsersTurns) {
    const Tutorial::PlayscreenSetup setup{.opponent = "Anna",
                                          .field = Open,
                                          .initialField = Open,
                                          .moves = {Step(true), Step(false), Step(true)},
                                          .isMyTurn = false};
    // Two equal setups show that each one yields a match of its own.
    const std::vector<Tovaro::PostTutorialGameState> converted =
        ScriptedMatches::ConvertPostTutorialGameStates(std::vector{setup, setup});
    ASSERT_EQ(converted.size(), 2U);
    const Tovaro::PostTutorialGameState& post = converted[0];
    EXPECT_EQ(post.OpponentName, "Anna");
    EXPECT_TRUE(post.IsSelfPlayer0);
    EXPECT_TRUE(post.IsOpponentActivePlayer);
    std::vector<bool> isSelf;
    isSelf.reserve(post.History.size());
    for (const Tovaro::PostTutorialTurn& turn : post.History) {
        isSelf.push_back(turn.IsSelf);
    }
    EXPECT_THAT(isSelf, ElementsAre(true, false, true));
    // Without a session the user is a stand-in.
    EXPECT_EQ(*Read(post.Current).players[0]->Id, "me");
    // No list at all is a valid input and gives no matches.
    EXPECT_TRUE(ScriptedMatches::ConvertPostTutorialGameStates(std::nullopt).empty());
}

} // namespace
