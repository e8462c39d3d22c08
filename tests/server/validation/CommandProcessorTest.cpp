/*
 * Drives the command processor the way a client does, with a request in and a reply out, against
 * small hand-made boards and, at the end, whole matches between two bots. Helpers build requests
 * from a game state and read the state or the turns back out of a reply, so the output of one
 * command can feed the next. States and turns travel as JSON in both directions. A refused request
 * only gets an error reply, while a request that throws is also logged, and the fixture's log
 * capture tells the two apart.
 */
#include "server/validation/CommandProcessor.h"

#include "Boards.h"
#include "backend/StringSerializationAPI.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <thread>

using namespace Boards;
using namespace Tovaro;
using Engine::LogType;
using StringSerializationAPI::Deserialize;
using StringSerializationAPI::Serialize;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using VornCore::TurnGroup;
using State = VornCore::GameState;
using Turns = std::vector<VornCore::Turn>;

namespace {

// Names the last argument of Up where a turn spends an extra move.
constexpr bool Extra = true;

// Leaves out the last parameter of the real call, the tiny test board, so tests that need one call
// CommandProcessor::Process themselves.
JsonResult Process(const JsonRequest& request, const std::vector<CommandProcessor::Field>& fields = {}) {
    return CommandProcessor::Process(request, {}, fields);
}

// A step of {0, 1} raises y by one, and y counts from the bottom row of a board: from (1, 0) the
// piece goes to (1, 1).
VornCore::Turn Up(const char* playerId, Vector2i from, bool isExtra = false) {
    return {std::make_shared<Player>(Player{playerId}), from, {0, 1}, isExtra};
}

// The state goes in twice, as the client's claim and as the stored match, so a test can change one
// without the other. The sender is also entered as the match's active player. A sender who is not
// to move in the state itself therefore gets past that check and is judged by the rules of the
// game.
JsonRequest Submission(const State& stored, const std::string& playerId, const Turns& turns) {
    return {.cmd = "is_valid_turn",
            .req_turn = TurnGroup::ToJson({turns}),
            .req_state = State::ToJson(stored),
            .running_game = JsonRunningGame{.state = State::ToJson(stored), .activePlayerId = playerId},
            .player_id = playerId};
}

// Carries no player_id: the bot is known only as the active player of the match.
JsonRequest BotRequest(const State& stored, const std::string& botId, const std::string& style = "Sprinter") {
    return {.cmd = "ai",
            .running_game = JsonRunningGame{.state = State::ToJson(stored), .activePlayerId = botId},
            .config = style};
}

// Gives each seat one extra move, so that either may add a second turn to its group.
State WithExtraMoves(State state) {
    state.extraMoves = {1, 1};
    return state;
}

// value() throws when the reply has no state, so a test stops here instead of going on with an
// empty board.
State StateOf(const JsonResult& result) {
    return State::FromJson(result.state.value());
}

TurnGroup GroupOf(const JsonResult& result) {
    return TurnGroup::FromJson(result.turn.value());
}

/// An error reply holds its message and nothing else.
void ExpectError(const JsonResult& result, const std::string& message) {
    // Comparing the serialised replies covers every field that is written out, so a stray state or
    // winner fails too.
    EXPECT_EQ(Serialize(result), Serialize(JsonResult{.result = "error", .message = message}));
}

// Holds the log capture from before the first request, so a test can take the lines that its own
// requests wrote.
class CommandProcessorTest : public testing::Test {
protected:
    // The tests that count random outcomes need the same sequence in each run.
    CommandProcessorTest() { Engine::Random::Seed(1); }

    /// The message of a request that fails, which is also logged.
    std::string FailureOf(const JsonRequest& request, const std::vector<CommandProcessor::Field>& fields = {}) {
        // The message is read from the reply and put back into the expected one, so this line of
        // checks covers only the rest of the reply. The caller has to compare the returned text.
        const JsonResult result = Process(request, fields);
        std::string message = result.message.value_or("");
        ExpectError(result, message);
        EXPECT_THAT(log.Take(LogType::Error), Contains("CMD " + request.cmd));
        // The exception log must hold exactly one entry, equal to the message the client got.
        EXPECT_THAT(log.Take(LogType::Exception), ElementsAre(message));
        return message;
    }

    LogCapture log;
};

} // namespace

TEST_F(CommandProcessorTest, KnowsACommandByItsExactName) {
    // Fields that a command does not set are still written, as null.
    EXPECT_EQ(Serialize(Process(Deserialize<JsonRequest>(R"({"cmd":"status"})"))),
              R"({"result":"ok","message":"running","state":null,"active_player_id":null,"winner_id":null,)"
              R"("turn":null,"rating0":null,"rating1":null,"ai_users":null})");
    ExpectError(Process({.cmd = "Status"}), "not implemented");
    ExpectError(Process({}), "not implemented");
}

TEST_F(CommandProcessorTest, HandsOutTheBotsWithoutLoggingAPassword) {
    const auto users = Process({.cmd = "ai_setup"}).ai_users.value();

    ASSERT_THAT(users, SizeIs(44));
    // The reply itself has to carry the passwords, so only the log lines are searched for one.
    EXPECT_THAT(log.Take(LogType::Log), Each(Not(HasSubstr(users[0].password))));
}

TEST_F(CommandProcessorTest, CreateSeatsTheCreatorOnAnyOfTheBoards) {
    const std::vector<CommandProcessor::Field> fields{{"test", Open}, {"other", NearlyWon}};
    const CommandProcessor::Field tiny{"tiny", WalledIn};
    const JsonRequest create{.cmd = "create", .player_id = "a"};
    const JsonRequest createTest{.cmd = "create", .player_id = "a", .is_test_game = true};

    // With a single board in the list the random pick is forced, and the whole state can be
    // compared. The second seat stays empty until someone plays from it.
    const JsonResult result = Process(createTest, {fields[0]});
    EXPECT_EQ(result.message, "created");
    EXPECT_EQ(result.active_player_id, "a");
    EXPECT_EQ(result.state, State::ToJson(Seated(Open, "a", nullptr)));

    std::set<std::string> boards;
    // With even odds, twenty draws miss one of the two boards about once in 500,000 runs. The tiny
    // board is on offer as well but must not turn up in an ordinary game.
    for (int i = 0; i < 20; ++i) {
        boards.insert(*StateOf(CommandProcessor::Process(create, {}, fields, tiny)).fieldName);
    }
    EXPECT_THAT(boards, ElementsAre("other", "test"));
    // A test game takes the tiny board when there is one. The first create above was a test game
    // without it and fell back to the list.
    EXPECT_EQ(StateOf(CommandProcessor::Process(createTest, {}, fields, tiny)).fieldName, "tiny");

    EXPECT_EQ(FailureOf({.cmd = "create"}, fields), "missing player_id");
    EXPECT_EQ(FailureOf(create), "you cant pick from an empty list");
}

TEST_F(CommandProcessorTest, RatesFromTheSideOfTheFirstMover) {
    // The request is parsed from text, so fields left out of the JSON are really absent. The
    // arguments are joined as they are, which is why newcomers ends in a comma.
    const auto rate = [](const std::string& arguments) {
        const JsonResult result = Process(Deserialize<JsonRequest>(R"({"cmd":"rate",)" + arguments + "}"));
        return Serialize(result.rating0) + Serialize(result.rating1);
    };
    const std::string newcomers = R"("rating_1st":{"playerId":"a","extra0":60,"extra1":7},)"
                                  R"("rating_2nd":{"playerId":"b","rating":-3},)";

    // Player a has no rating and b a negative one, and both are rated as if they started from
    // 1500: 1500 + 162 and 1500 - 162. The extras sent along with a are dropped too, as both
    // players end with the same ones.
    EXPECT_EQ(rate(newcomers + R"("running_game":{"winner_player_id":"a"})"),
              R"({"playerId":"a","rating":1662,"extra0":290.2305,"extra1":0.0,"extra2":0.0})"
              R"({"playerId":"b","rating":1338,"extra0":290.2305,"extra1":0.0,"extra2":0.0})");
    EXPECT_THAT(rate(newcomers + R"("running_game":{"winner_player_id":"b"})"), HasSubstr(R"("a","rating":1338)"));
    // An advantage for the first mover changes the result: the same win is now worth 178 points
    // instead of 162.
    EXPECT_THAT(rate(newcomers + R"("running_game":{"winner_player_id":"a"},"startingPlayerAdvantage":50)"),
                HasSubstr(R"("a","rating":1678)"));
    // A draw outweighs a winner that is named as well. The lower rated b gains 4 points here,
    // where a loss would have cost some.
    EXPECT_THAT(rate(R"("rating_1st":{"playerId":"a","rating":1700,"extra0":60},)"
                     R"("rating_2nd":{"playerId":"b","rating":1500,"extra0":40},)"
                     R"("running_game":{"is_draw":true,"winner_player_id":"a"})"),
                HasSubstr(R"("b","rating":1504,"extra0":50.0)"));
    // The first rating is present but empty, so the complaint is about the second one.
    EXPECT_EQ(FailureOf({.cmd = "rate", .rating_1st = JsonRating{}}), "missing rating_2nd");
}

TEST_F(CommandProcessorTest, AValidTurnIsPlayedOnTheStoredStateNotTheSubmittedOne) {
    JsonRequest request = Submission(WithExtraMoves(Seated(Open)), "a", {Up("a", {1, 0}), Up("a", {1, 1}, Extra)});
    // The client claims another board altogether. The reply must still continue from the stored
    // one.
    request.req_state = State::ToJson(Seated(NearlyWon));
    State expected = Seated(Open);
    // Two steps up take the piece from (1, 0) to (1, 2). The second step costs the first seat its
    // extra move, {1, 1} to {0, 1}, and then the other seat is to move.
    expected.pieces[0].pos = {1, 2};
    expected.extraMoves = {0, 1};
    expected.activePlayer = expected.players[1];

    EXPECT_EQ(Serialize(Process(request)),
              Serialize(JsonResult{.result = "ok", .message = "", .state = State::ToJson(expected)}));
    // The step from (0, 1) to (0, 2) wins, so this reply also names a winner.
    EXPECT_EQ(Process(Submission(Seated(NearlyWon), "a", {Up("a", {0, 1})})).winner_id, "a");
}

TEST_F(CommandProcessorTest, TheSecondPlayerSitsDownWithTheirFirstTurn) {
    // The first move is accepted while the second seat is still empty, and the state it leaves is
    // what b joins.
    const State opened = StateOf(Process(Submission(Seated(Open, "a", nullptr), "a", {Up("a", {1, 0})})));
    const State joined = StateOf(Process(Submission(opened, "b", {Up("b", {2, 4})})));

    EXPECT_EQ(joined.GetPlayerIdx("b"), 1);
    EXPECT_EQ(joined.activePlayer, joined.players[0]);
    // Both seats are taken by now, so a third player fails with an exception and not with a plain
    // refusal.
    EXPECT_EQ(FailureOf(Submission(joined, "c", {Up("c", {1, 1})})), "no empty slot found");
}

TEST_F(CommandProcessorTest, RefusesWhatThePlayerMayNotDo) {
    const State match = WithExtraMoves(Seated(Open));
    const State scripted = WithExtraMoves(Seated(Open, "opponent", "b"));
    // Most groups start with a turn that would be accepted alone, which shows that one bad turn
    // refuses the whole group. The illegal second turn starts from (1, 0), a cell its piece has
    // just left. The seat named "opponent" may be moved by someone without a seat, but not by the
    // other seated player, not together with that player's pieces, and not when no seat has that
    // name.
    const struct {
        const char* What;
        JsonRequest Request;
        const char* Message;
    } cases[] = {
        {"no turn", Submission(match, "a", {}), "empty turn"},
        {"a turn in another's name", Submission(match, "a", {Up("a", {1, 0}), Up("b", {2, 4}, Extra)}),
         "not the active player"},
        {"an illegal second turn", Submission(match, "a", {Up("a", {1, 0}), Up("a", {1, 0}, Extra)}), "invalid turn"},
        {"out of turn", Submission(match, "b", {Up("b", {2, 4})}), "invalid turn"},
        {"moving on while nobody else is seated",
         Submission(Seated(Open, "a", nullptr), "a", {Up("a", {1, 0}), Up("a", {1, 1})}), "invalid turn"},
        {"a seated player moving the scripted side", Submission(scripted, "b", {Up("opponent", {1, 0})}),
         "not the active player"},
        {"the scripted side moving the player too",
         Submission(scripted, "bot", {Up("opponent", {1, 0}), Up("b", {2, 4}, Extra)}), "not the active player"},
        {"the scripted name in a match without that seat",
         Submission(Seated(Open, nullptr, "b"), "c", {Up("opponent", {1, 0})}), "not the active player"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.What);
        ExpectError(Process(refused.Request), refused.Message);
    }

    JsonRequest request = Submission(match, "a", {Up("a", {1, 0})});
    // A JSON null in place of the turns counts as no turns.
    request.req_turn = "null";
    ExpectError(Process(request), "empty turn");
    // The turns are still null, yet the answer changes: whether the sender is the active player is
    // checked before the turns are.
    request.running_game->activePlayerId = "b";
    ExpectError(Process(request), "not the active player");
}

TEST_F(CommandProcessorTest, ATurnThatCannotBeReadFailsEvenBeforeTheMatchHasAState) {
    EXPECT_EQ(FailureOf(Submission(Seated(Open), "a", {{}})), "missing player of a turn");

    JsonRequest request = Submission(Seated(Open), "a", {});
    // The request also has no turns, so an "ok" shows that the missing state is noticed before the
    // empty turn.
    request.running_game->state = "";
    EXPECT_EQ(Serialize(Process(request)), Serialize(JsonResult{.result = "ok", .message = "empty initial state"}));

    request.running_game.reset();
    EXPECT_EQ(FailureOf(request), "missing running_game");
    // The submitted state is read before the match is looked for, so the broken JSON hides the
    // missing match.
    request.req_state = "{";
    EXPECT_NE(FailureOf(request), "missing running_game");
}

TEST_F(CommandProcessorTest, ABotWithoutASeatPlaysTheScriptedOneOrTakesAnEmptyOne) {
    // The first seat is to move in this state, yet the bot is asked for a turn and answers in the
    // name of "opponent".
    const State scripted = Seated(Open, "a", "opponent");
    const Turns turns = GroupOf(Process(BotRequest(scripted, "bot"))).turns;
    ASSERT_THAT(turns, SizeIs(1));
    EXPECT_EQ(turns[0].player->Id, "opponent");

    State due = scripted;
    // To have that turn accepted, the scripted seat must be the one to move.
    due.activePlayer = due.players[1];
    const State checked = StateOf(Process(Submission(due, "bot", turns)));
    EXPECT_EQ(checked.activePlayer->Id, "a");
    // Playing the scripted seat does not make the bot a player of the match.
    EXPECT_EQ(checked.GetPlayerIdx("bot"), -1);

    const JsonResult joined =
        CommandProcessor::pickTurn(BotRequest(WithExtraMoves(Seated(Open, "a", nullptr)), "bot"), {}, 1);
    // Taking an empty seat does enter the bot, under its own id and the name "myself". It sends
    // one turn although the seats have extra moves.
    EXPECT_EQ(*StateOf(joined).players[1], (Player{"bot", "myself"}));
    EXPECT_THAT(GroupOf(joined).turns, SizeIs(1));
}

TEST_F(CommandProcessorTest, ABotWithoutASecondMoveSendsItsFirstAlone) {
    const JsonResult result = CommandProcessor::pickTurn(BotRequest(Seated(OneWayOut), "a"), {}, 1);

    EXPECT_THAT(GroupOf(result).turns, SizeIs(1));
    EXPECT_EQ(StateOf(result).activePlayer->Id, "b");
    // An extra move is still in hand, so it is the board that ends the group after one turn: once
    // the piece on (0, 1) has left, nothing else can move.
    EXPECT_EQ(StateOf(result).GetExtraMoves(0).a, 1);
}

TEST_F(CommandProcessorTest, ABotNeedsAStyleAMoveAndAMatch) {
    // Style names are matched with their case, so "sprinter" finds no bot.
    ExpectError(Process(BotRequest(Seated(Open), "a", "sprinter")), "invalid turn");
    ExpectError(Process(BotRequest(Seated(WalledIn), "a")), "invalid turn");
    // Finding no turn is an ordinary outcome and leaves no warning, unlike the exception below.
    EXPECT_THAT(log.Take(LogType::Warning), IsEmpty());

    EXPECT_EQ(FailureOf({.cmd = "ai"}), "missing running_game");
    // The missing match shows up twice, as a warning from the attempt with an extra turn and as
    // the failure of the command.
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("pickTurn with extra failed with missing running_game"));
}

TEST_F(CommandProcessorTest, ABotGreetsThanksAndMovesTwiceThreeTimesInFour) {
    using Played = Json::Array<JsonRunningGameTurn>;
    // Counts each reply under its sticker, or under "twice" or "plain" when it has none. A sticker
    // therefore hides how many turns came with it. The fallback is worked out even when there is a
    // sticker, so each group must hold at least one turn.
    const auto tally = [](const State& state, const std::optional<Played>& played) {
        JsonRequest request = BotRequest(state, "a");
        request.running_game->turns = played;
        std::map<std::string, int> counts;
        for (int i = 0; i < 400; ++i) {
            const TurnGroup group = GroupOf(Process(request));
            ++counts[group.Sticker.value_or(group.turns.back().isExtra ? "twice" : "plain")];
        }
        return counts;
    };

    // Three quarters of 400 is 300, and 30 is about three and a half standard deviations. The
    // greeting goes only with a match in which one turn has been played; two turns or an absent
    // list bring none.
    EXPECT_NEAR(tally(Seated(Open), Played(1))["glhf"], 300, 30);
    EXPECT_EQ(tally(Seated(Open), Played(2))["plain"], 400);
    EXPECT_EQ(tally(Seated(Open), std::nullopt)["plain"], 400);
    // One turn has been played here too, but the winning move brings "gg" instead of the greeting.
    EXPECT_NEAR(tally(Seated(NearlyWon), Played(1))["gg"], 300, 30);
    EXPECT_NEAR(tally(WithExtraMoves(Seated(Open)), std::nullopt)["twice"], 300, 30);
}

TEST_F(CommandProcessorTest, TheRefereeAgreesWithTheBotsThroughWholeMatchesOnAnyThread) {
    const std::vector<CommandProcessor::Field> fields = SOFields::Load().ActiveFields();
    // Each bot's turns are handed to the referee as a submission, and the two resulting states
    // must be equal before the match goes on. Player b has no seat at first and gets one with its
    // first turn.
    const auto playMatch = [&] {
        State state = StateOf(Process({.cmd = "create", .player_id = "a"}, fields));
        bool isWon = false;
        // The cap ends a match that nobody wins. Each accepted group passes the move on, so even
        // turns belong to a and odd ones to b.
        for (int turn = 0; turn < 200 && !isWon; ++turn) {
            const std::string mover = turn % 2 == 0 ? "a" : "b";
            const JsonResult picked = Process(BotRequest(state, mover, "AgDefSprinter"));
            const JsonResult checked = Process(Submission(state, mover, GroupOf(picked).turns));
            // A failed assertion leaves only this lambda, which ends the match on its own thread.
            ASSERT_EQ(checked.result, "ok") << *checked.message;
            state = StateOf(checked);
            ASSERT_TRUE(State::AreEqual(state, StateOf(picked)));
            isWon = checked.winner_id.has_value();
        }
    };

    // Both matches run at the same time and share the list of boards by reference. The threads
    // join when the test's scope ends, before that list is destroyed.
    const std::jthread one(playMatch);
    const std::jthread other(playMatch);
}
