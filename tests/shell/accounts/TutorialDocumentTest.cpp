// The shipped tutorial, read as the game reads it and walked step by step: what a step asks for must exist and be
// reachable, every board must be one the rules allow, and each step must pick up where the one before left off.
#include "backend/BackendTrackingDisabled.h"
#include "backend/TApi.h"
#include "config/ConfigLoader.h"
#include "config/VornConfig.h"
#include "engine/core/Resources.h"
#include "rules/GameState.h"
#include "rules/Gameplay.h"
#include "rules/Turn.h"
#include "shell/accounts/ScriptedMatches.h"
#include "support/EngineTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Tutorial::State;
using VornCore::Owner;

namespace {

// A step on "playscreen" has to bring a playscreenSetup, one on "main" a mainSetup.
const std::set<std::string, std::less<>> Screens{"playscreen", "main"};
const std::set<std::string, std::less<>> Panels{"Textbox", "TextboxTop", "TextboxBottom", "Username",
                                                "Mail",    "Password",   "YesNo",         "Nothing"};
// The part of Panels for which the OK button is checked against the step's condition.
const std::set<std::string, std::less<>> TextBoxes{"Textbox", "TextboxTop", "TextboxBottom"};
/// What the runner compares a step's condition with.
const std::set<std::string, std::less<>> Conditions{"click",
                                                    "yes",
                                                    "no",
                                                    "yesno",
                                                    "username_ok",
                                                    "username_error",
                                                    "mail_ok",
                                                    "mail_error",
                                                    "password_ok",
                                                    "password_error",
                                                    "on-piece-moved",
                                                    "on-piece-moved-valid",
                                                    "on-piece-moved-invalid",
                                                    "submit",
                                                    "undo",
                                                    "replay-finished",
                                                    "new-game-any",
                                                    "new-game-random",
                                                    "select-game-any",
                                                    "on-extra-move"};
/// The labels that the screens carry, besides pieces and squares.
const std::set<std::string, std::less<>> Labels{
    "back",        "chat",         "menu",       "sticker",      "confirm",      "undo",    "extra-move", "controls",
    "replay-left", "replay-right", "show-board", "next",         "rematch",      "refresh", "friends",    "main-menu",
    "match-new",   "match-play",   "match-wait", "match-winner", "match-looser", "piece0",  "piece1"};

// Open seats this player first, and the check of the outcome compares the winner's id with this
// one, so both have to use the same record.
const Tovaro::Player User{.Id = "me", .Name = "Me"};

/// "center", or "field-" column "-" row; none for anything else.
std::optional<Vector2i> Square(std::string_view name) {
    // Another name for the square that "field-3-3" gives.
    if (name == "center") {
        return Vector2i{3, 3};
    }
    constexpr std::string_view Prefix = "field-";
    if (!name.starts_with(Prefix)) {
        return std::nullopt;
    }
    name.remove_prefix(Prefix.size());
    Vector2i square;
    const char* const end = name.data() + name.size();
    // Reading stops without an error at the first character that is no digit, so the hyphen has to
    // be looked for by hand. For "field-4" the text ends there, and afterX == end must be tested
    // first, since a string_view may not be read past its end.
    const auto [afterX, xError] = std::from_chars(name.data(), end, square.x);
    if (xError != std::errc{} || afterX == end || *afterX != '-') {
        return std::nullopt;
    }
    // The second number has to use up the rest: "field-2-5" gives 2, 5, while "field-2-5x" gives
    // nothing. Whether the square lies on a board is left to the caller.
    const auto [afterY, yError] = std::from_chars(afterX + 1, end, square.y);
    return yError == std::errc{} && afterY == end ? std::optional(square) : std::nullopt;
}

bool Contains(const std::optional<std::vector<std::string>>& list, std::string_view label) {
    // A missing list counts as empty, so a step that hides nothing contains no label.
    return list && std::ranges::find(*list, label) != list->end();
}

/// A scripted match as the play screen gets it: the board shown, the board its history starts from, and the history.
struct Match {
    VornCore::GameState Current;
    VornCore::GameState Initial;
    std::vector<VornCore::TurnGroup> History;
    Tovaro::RunningGame Game;
};

// Takes the way through ParsePlayscreenSetup and reads its JSON texts back into boards and turn
// groups. Errors pass through to the caller, which the test of all matches relies on.
Match Open(const Tutorial::PlayscreenSetup& setup) {
    // The opponent's id is fixed and just the name comes from the setup, so matches against
    // different opponents share the same two ids.
    const auto [game, state] =
        ScriptedMatches::ParsePlayscreenSetup(setup, User, {.Id = "opponent", .Name = setup.opponent});
    Match match{.Current = VornCore::GameState::FromJson(state.Current),
                .Initial = VornCore::GameState::FromJson(state.Initial),
                .Game = game};
    for (const Tovaro::Turn& turn : state.History) {
        match.History.push_back(VornCore::TurnGroup::FromJson(turn.Payload));
    }
    return match;
}

/// What a player sees of a board: which seat stands on which square, and how many each seat has lost.
using Sight = std::tuple<std::multiset<std::tuple<int, int, int>>, int, int>;

// Leaves out the order of the pieces, so boards from two separate setups can be compared. A piece
// of seat 0 on column 2, row 3 becomes (0, 2, 3); a lost one has no square worth comparing and is
// merely counted.
Sight SightOf(const VornCore::GameState& state) {
    Sight sight{{}, state.CountPieces(Owner::Player0, true), state.CountPieces(Owner::Player1, true)};
    for (const VornCore::Piece& piece : state.pieces) {
        if (!piece.isOutOfGame) {
            std::get<0>(sight).emplace(VornCore::GameState::GetPlayerIdx(piece.owner), piece.pos.x, piece.pos.y);
        }
    }
    return sight;
}

/// The seat of the player with that id, as the board's own player record.
std::shared_ptr<Tovaro::Player> Seat(const VornCore::GameState& state, const std::optional<std::string>& id) {
    // Any index but 0 leads to seat 1. The board's own record is returned, so activePlayer can be
    // set to a player that the board already holds instead of the turn's copy.
    return state.players[state.GetPlayerIdx(id) == 0 ? 0 : 1];
}

// Loads the tutorial afresh for each test, from the configuration files to the steps in
// VornConfig::tutorial. TApi is set up first, with a mock in place of the backend.
class TutorialDocumentTest : public EngineTest {
public:
    ~TutorialDocumentTest() override { TApi::Shutdown(); }

protected:
    TutorialDocumentTest() {
        TApi::Initialise("game", [](const Tovaro::Game& game) {
            return TApi::Backends{.Main = std::make_unique<testing::NiceMock<MockBackend>>(game),
                                  .Tracking = std::make_unique<Tovaro::BackendTrackingDisabled>()};
        });
        documents.AddSource(Engine::Resources::PathOf("Configs"), false);
        documents.Preload();
        // The configuration is static and outlives a test, so what the last one loaded is removed
        // before Apply fills it again.
        VornConfig::_tutorial.clear();
        EXPECT_TRUE(documents.Apply("tutorial", VornConfig::_tutorial));
        // Apply fills _tutorial, but the tests walk through tutorial, so this has to run after the
        // one and before the other.
        VornConfig::PostProcess();
        // A document that loads but logs an error on the way counts as a failure too.
        EXPECT_THAT(log.Take(Engine::LogType::Error), IsEmpty());
    }

    /// Every scripted match of the document: those of the steps and the new account's first ones.
    static std::vector<std::pair<std::string, Tutorial::PlayscreenSetup>> AllMatches() {
        std::vector<std::pair<std::string, Tutorial::PlayscreenSetup>> all;
        for (const auto& state : VornConfig::tutorial) {
            if (state->playscreenSetup) {
                all.emplace_back(state->id, *state->playscreenSetup);
            }
            // One step can hold several of these under the same id, so the opponent's name is
            // added to tell them apart in a failure message.
            for (const Tutorial::PlayscreenSetup& first : state->postTutorialGameStates) {
                all.emplace_back(state->id + " vs " + first.opponent, first);
            }
        }
        return all;
    }

    ConfigLoader documents;
};

} // namespace

TEST_F(TutorialDocumentTest, EveryStepIsMadeOfWhatTheRunnerAndTheScreensKnow) {
    const Tutorial::States& states = VornConfig::tutorial;
    // Without a lower limit an empty document would pass, since the loop below would have nothing
    // to check.
    ASSERT_GE(states.size(), 10U);
    std::set<std::string> ids;
    for (const auto& pointer : states) {
        const State& state = *pointer;
        SCOPED_TRACE(state.id);
        EXPECT_FALSE(state.IsTemplate());
        // The set refuses an id it already holds and says so in second.
        EXPECT_TRUE(ids.insert(state.id).second) << "a second step with this id";
        // Asserted, because the screen is dereferenced right below; the same goes for type and
        // condition.
        ASSERT_TRUE(state.screen && Screens.contains(*state.screen)) << state.screen.value_or("no screen");
        const bool isBoard = *state.screen == "playscreen";
        // The two setups exclude each other: a step has the one its screen needs and not the
        // other.
        EXPECT_EQ(state.playscreenSetup.has_value(), isBoard);
        EXPECT_EQ(state.mainSetup.has_value(), !isBoard);
        ASSERT_TRUE(state.type && Panels.contains(*state.type)) << state.type.value_or("no type");
        ASSERT_TRUE(state.condition && Conditions.contains(*state.condition)) << state.condition.value_or("none");
        EXPECT_TRUE(state.text && !state.text->empty());
        // An OK that does not go on would only hide the text.
        if (TextBoxes.contains(*state.type)) {
            EXPECT_EQ(state.isTextboxOkVisible, *state.condition == "click");
        }

        // Both lists are optional and have the same type, so one loop serves them through
        // pointers; a missing list is treated as empty.
        for (const auto* list : {&state.buttonsHide, &state.buttonsDisable}) {
            for (const std::string& label : list->value_or(std::vector<std::string>{})) {
                EXPECT_TRUE(Labels.contains(label)) << label;
            }
        }
        for (const std::string& label : state.buttonsBlinking) {
            EXPECT_TRUE(Labels.contains(label)) << label;
        }

        // Gathers the squares named by fields, pieces and arrows, so that a single loop at the end
        // can hold them all against the board.
        std::vector<std::string> squares = state.playfieldEnabledFields.value_or(std::vector<std::string>{});
        for (const std::string& piece : state.playfieldEnabledPieces.value_or(std::vector<std::string>{})) {
            squares.push_back(piece);
        }
        for (const Tutorial::Arrow& arrow : state.arrows.value_or(std::vector<Tutorial::Arrow>{})) {
            // Either end of an arrow may be a square or a label. A name that Square can't read has
            // to be a known label, so a misspelt "feild-2-3" is reported here.
            for (const std::string& end : {arrow.from.obj, arrow.to.obj}) {
                if (!Square(end)) {
                    EXPECT_TRUE(Labels.contains(end)) << end;
                } else {
                    squares.push_back(end);
                }
            }
        }
        // There is no board on this screen for a square to lie on, and no playscreenSetup to open,
        // so the step ends here.
        if (!isBoard) {
            EXPECT_THAT(squares, IsEmpty());
            continue;
        }
        // The board as the step shows it, after any scripted moves, since that is what the player
        // points at.
        const VornCore::GameState board = Open(*state.playscreenSetup).Current;
        for (const std::string& name : squares) {
            const std::optional<Vector2i> square = Square(name);
            ASSERT_TRUE(square) << name << " names no square";
            // The bounds come first, so GetField is asked only for squares on the board. A square
            // within the bounds can still be of type Empty, and that is refused as well.
            EXPECT_TRUE(board.IsOnBoard(*square) &&
                        board.GetField(square->x, square->y).type != VornCore::FieldType::Empty)
                << name;
        }
    }
}

TEST_F(TutorialDocumentTest, AStepShowsWhatItAsksForAndKeepsItsTextOffIt) {
    // What a condition needs to be tapped, where it is, and the panel that stays clear of it.
    struct Asked {
        std::string_view Condition;
        // Labels that may be neither hidden nor disabled while the step waits.
        std::vector<std::string_view> Needs;
        std::string_view Panel;
    };
    const std::vector<Asked> table{
        {"submit", {"controls", "confirm"}, "TextboxTop"},   {"undo", {"controls", "undo"}, "TextboxTop"},
        {"on-extra-move", {"extra-move"}, "TextboxTop"},     {"new-game-any", {"match-new"}, "TextboxBottom"},
        {"new-game-random", {"match-new"}, "TextboxBottom"}, {"select-game-any", {"match-play"}, "TextboxBottom"},
    };
    for (const auto& pointer : VornConfig::tutorial) {
        const State& state = *pointer;
        SCOPED_TRACE(state.id);
        // value_or returns a new string, which the reference keeps alive to the end of the loop's
        // body.
        const std::string& condition = state.condition.value_or("");
        const std::string& panel = state.type.value_or("");
        // The prefix covers the plain condition as well as its "-valid" and "-invalid" forms.
        if (condition.starts_with("on-piece-moved") || condition == "on-extra-move") {
            EXPECT_NE(panel, "Textbox") << "the middle panel covers the board";
        }
        // Conditions without a row, such as "click", match nothing and pass without a check.
        for (const Asked& asked : table) {
            if (asked.Condition != condition) {
                continue;
            }
            EXPECT_EQ(panel, asked.Panel);
            for (const std::string_view label : asked.Needs) {
                EXPECT_FALSE(Contains(state.buttonsHide, label)) << label;
                EXPECT_FALSE(Contains(state.buttonsDisable, label)) << label;
            }
        }
        if (condition == "submit" || condition == "undo") {
            // The turn's buttons show only while a turn waits and it is the player's move.
            EXPECT_TRUE(state.hasUncommitedTurn);
            EXPECT_TRUE(state.playscreenSetup && state.playscreenSetup->isMyTurn);
        }
    }
}

TEST_F(TutorialDocumentTest, EveryScriptedMatchIsOneTheRulesAllow) {
    for (const auto& [name, setup] : AllMatches()) {
        SCOPED_TRACE(name);
        // Declared outside the macro, which puts its statement in a block of its own; a match
        // created there would be gone on the next line.
        Match match;
        ASSERT_NO_THROW(match = Open(setup));
        const VornCore::GameState& current = match.Current;
        // Open seats the user first, so the player's move means index 0.
        EXPECT_EQ(current.GetPlayerIdx(current.activePlayer), setup.isMyTurn ? 0 : 1) << "the player to move";

        // The history, played from its start with the rules' checks, arrives at the board shown, each piece on the
        // view that stands for it.
        VornCore::GameState replayed = match.Initial;
        for (const VornCore::TurnGroup& group : match.History) {
            for (const VornCore::Turn& turn : group.turns) {
                // The active player is set from each turn, so the move is judged for the seat that
                // makes it. The order in which the seats take turns plays no part here.
                replayed.activePlayer = Seat(replayed, turn.player->Id);
                // Has to be asked before ApplyTurn, which changes the board that the move is
                // judged on.
                EXPECT_TRUE(VornCore::Gameplay::IsValidTurn(replayed, turn, std::nullopt)) << turn.ToString();
                replayed.ApplyTurn(turn);
            }
        }
        // Asserted, because the loop uses one index for both lists.
        ASSERT_EQ(replayed.pieces.size(), current.pieces.size());
        for (std::size_t i = 0; i < current.pieces.size(); ++i) {
            const VornCore::Piece& shown = current.pieces[i];
            const VornCore::Piece& piece = replayed.pieces[i];
            // Compared index by index, which is stricter than SightOf: two pieces of one side that
            // changed places would fail. For a lost piece the square doesn't matter.
            EXPECT_TRUE(piece.owner == shown.owner && piece.isOutOfGame == shown.isOutOfGame &&
                        (shown.isOutOfGame || piece.pos == shown.pos))
                << "piece " << i << ": " << piece.ToString() << " after the history, " << shown.ToString() << " shown";
        }

        const VornCore::Outcome outcome = VornCore::Gameplay::CalculateOutcome(current);
        EXPECT_EQ(outcome.isFinished, setup.isFinished);
        if (outcome.isFinished) {
            // A finished match without a winner makes the left side false, so such a setup may not
            // claim isWinner.
            EXPECT_EQ(outcome.winner && outcome.winner->Id == User.Id, setup.isWinner);
        }
    }
}

TEST_F(TutorialDocumentTest, AMoveAStepAsksForIsTheOneItUnlocksAndTheNextStepShowsItsResult) {
    const Tutorial::States& states = VornConfig::tutorial;
    // Counts the steps that ask for a move, so that the test can't pass by skipping all of them.
    int guided = 0;
    // The last step has no successor. Written as i + 1 because size() - 1 would wrap around to a
    // huge number for an empty list.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        const State& state = *states[i];
        const State& next = *states[i + 1];
        SCOPED_TRACE(state.id);
        const std::string& condition = state.condition.value_or("");
        // These moves have to be legal and change the board, while a refused one must be illegal
        // and leave it as it was.
        const bool isMove = condition == "on-piece-moved-valid" || condition == "on-extra-move";
        const bool isRefused = condition == "on-piece-moved-invalid";
        if (condition == "replay-finished") {
            ASSERT_TRUE(state.showReplay && state.playscreenSetup);
            // The replay reports its end after each of its steps, so its last turn is a single move.
            const Match match = Open(*state.playscreenSetup);
            ASSERT_FALSE(match.History.empty());
            EXPECT_EQ(match.History.back().turns.size(), 1U);
            ASSERT_TRUE(next.playscreenSetup);
            // What the replay ends with has to be what the next step begins with.
            EXPECT_EQ(SightOf(Open(*next.playscreenSetup).Current), SightOf(match.Current));
        }
        if (!isMove && !isRefused) {
            continue;
        }
        ++guided;
        ASSERT_TRUE(state.playscreenSetup && next.playscreenSetup);
        // The board as a whole stays locked, and one piece and one square are opened, which leaves
        // the player a single move.
        EXPECT_FALSE(state.playfieldEnabled);
        const std::vector<std::string> pieces = state.playfieldEnabledPieces.value_or(std::vector<std::string>{});
        const std::vector<std::string> fields = state.playfieldEnabledFields.value_or(std::vector<std::string>{});
        ASSERT_EQ(pieces.size(), 1U);
        ASSERT_EQ(fields.size(), 1U);
        // Throws if the name is no square, which fails the test instead of going on with a made-up
        // position.
        const Vector2i from = Square(pieces[0]).value();
        const Vector2i to = Square(fields[0]).value();
        const auto& arrows = state.arrows.value_or(std::vector<Tutorial::Arrow>{});
        // An arrow of another type, or one between other squares, does not count.
        EXPECT_TRUE(std::ranges::any_of(arrows, [&](const Tutorial::Arrow& arrow) {
            return arrow.type == "animated-move" && arrow.from.obj == pieces[0] && arrow.to.obj == fields[0];
        })) << "no arrow shows the move";

        VornCore::GameState board = Open(*state.playscreenSetup).Current;
        EXPECT_TRUE(state.playscreenSetup->isMyTurn);
        // The direction is the difference of the squares: from 2, 3 to 2, 4 it is (0, 1). From 2,
        // 3 to 2, 5 it would be (0, 2), which the next check refuses as no neighbour.
        const VornCore::Turn turn = VornCore::Turn::Create(board.players[0], from, to - from, false);
        ASSERT_TRUE(VornCore::IsDirection(turn.dir)) << "not a neighbour";
        // One comparison serves both cases: a guided move must be valid, and a refused one must
        // not be.
        EXPECT_EQ(VornCore::Gameplay::IsValidTurn(board, turn, std::nullopt), isMove) << turn.ToString();
        if (isMove) {
            board.ApplyTurn(turn);
        }
        // After a refused move the board was left alone, so the next step has to show the same
        // position again. SightOf is used because each setup lists its pieces on its own.
        EXPECT_EQ(SightOf(Open(*next.playscreenSetup).Current), SightOf(board)) << "the next step is elsewhere";
    }
    EXPECT_GE(guided, 5);
}

TEST_F(TutorialDocumentTest, TheLastStepAsksThePasswordAndHandsOutThreeMatchesOneOfThemThePlayersMove) {
    const Tutorial::States& states = VornConfig::tutorial;
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(states.empty());
    const State& last = *states.back();
    EXPECT_TRUE(last.isLastTutorialStep);
    EXPECT_EQ(last.type, "Password");
    EXPECT_EQ(last.condition, "password_ok");
    for (const auto& state : states) {
        // The flag may stand on the last step alone; an earlier step that carries it is named in
        // the message.
        EXPECT_TRUE(state == states.back() || !state->isLastTutorialStep) << state->id;
        if (state->type == "Username" || state->type == "Mail") {
            // The toast for a name or an address that cannot be used.
            EXPECT_TRUE(state->error && !state->error->empty()) << state->id;
            EXPECT_EQ(state->condition, *state->type == "Username" ? "username_ok" : "mail_ok");
        }
    }

    std::vector<std::string> opponents;
    opponents.reserve(last.postTutorialGameStates.size());
    for (const Tutorial::PlayscreenSetup& first : last.postTutorialGameStates) {
        opponents.push_back(first.opponent);
    }
    // The order of the matches in the document is free, but each of the three opponents has to
    // appear exactly once.
    EXPECT_THAT(opponents, UnorderedElementsAre("Anna", "Benjamin", "Carla"));

    const std::vector<Tovaro::PostTutorialGameState> matches =
        ScriptedMatches::ConvertPostTutorialGameStates(last.postTutorialGameStates);
    ASSERT_EQ(matches.size(), 3U);
    int waitingForThePlayer = 0;
    for (const Tovaro::PostTutorialGameState& match : matches) {
        SCOPED_TRACE(match.OpponentName);
        // A bot answers only where the board's player to move and the match's record agree that it is the bot.
        const VornCore::GameState current = VornCore::GameState::FromJson(match.Current);
        // Index 1 is the opponent's seat. The board and the record are derived from the same setup
        // and must name the same player to move.
        EXPECT_EQ(current.GetPlayerIdx(current.activePlayer), match.IsOpponentActivePlayer ? 1 : 0);
        EXPECT_TRUE(match.IsSelfPlayer0);
        EXPECT_FALSE(VornCore::Gameplay::CalculateOutcome(current).isFinished);
        waitingForThePlayer += match.IsOpponentActivePlayer ? 0 : 1;
    }
    // At least one match must wait for the player, so that there is a move to make right after the
    // tutorial.
    EXPECT_GE(waitingForThePlayer, 1);
}
