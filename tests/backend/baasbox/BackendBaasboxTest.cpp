/*
 * Runs the backend against a local scripted HTTP listener. The tests queue replies, start a call,
 * let frames pass until its promise settles, and then look at the requests sent, the outcome, the
 * log and the error that GetError reports. A login or sign-up uses two replies, because the
 * backend follows it with GET /me to learn who the user is. The backend remembers the session it
 * obtained and sends it with later calls, even when the caller passes none, until a logout. A
 * reply can succeed as HTTP and still fail the promise because of its content, and then GetError
 * stays empty.
 */
#include "backend/baasbox/BackendBaasbox.h"

#include "engine/core/Preferences.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"

#include <gmock/gmock.h>

using Engine::LogType;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using Tovaro::BackendBaasbox;
using Tovaro::ErrorType;

namespace {

// Answers GET /me. The name comes from inside user but the id from beside it, and both also fill
// the user's player.
const std::string MeReply =
    R"({"result":"ok","http_code":200,"data":{"user":{"name":"ann","status":"ACTIVE"},"id":"u1"}})";

/// How a promise settled.
template <class T>
struct Outcome {
    // Only one of the two members is filled, by the handler that ran; if both are empty the
    // promise never settled. The promise's own Value type also exists for void, so calls without a
    // result fit in here too.
    std::optional<typename Engine::Promise<T>::Value> Value;
    std::string Failure;
};

class BackendBaasboxTest : public EngineTest {
protected:
    template <class T>
    Outcome<T> Await(const Engine::Promise<T>& promise) {
        // Shared with the handlers, because the wait below can give up while the promise still
        // holds them and may run them after this function has returned.
        const auto outcome = std::make_shared<Outcome<T>>();
        promise.Then([outcome](const auto& value) { outcome->Value = value; },
                     [outcome](const Engine::Failure& failure) { outcome->Failure = failure.Message(); });
        EXPECT_TRUE(FramesUntil([&] { return !promise.IsPending(); }));
        return *outcome;
    }

    /// The names of the headers that the backend chose, in the order sent.
    static std::vector<std::string> OwnHeaders(const ScriptedListener::Request& request) {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.Headers) {
            // Leaves out what the HTTP client adds by itself, such as Host, so that the tests can
            // compare complete lists.
            if (name.starts_with("X-") || name == "Content-Type") {
                names.push_back(name);
            }
        }
        return names;
    }

    // A mail login carries the session id directly as data, and the second reply serves the GET
    // /me that follows. The result is empty if either step failed.
    std::optional<Tovaro::Session> SignIn() {
        listener.Reply(200, "OK", R"({"result":"ok","data":"sid-1","http_code":200})");
        listener.Reply(200, "OK", MeReply);
        return Await(backend.LoginByMail("ann@example.org", "secret")).Value;
    }

    // Must stay declared before backend, which is built with its address.
    ScriptedListener listener;
    BackendBaasbox backend{{.Id = "game", .Name = "Vorn"}, listener.Url(), "4071982635"};
};

} // namespace

TEST_F(BackendBaasboxTest, TheSessionIsSentFromSignUpToLogout) {
    listener.Reply(201, "Created", R"({"result":"ok","data":{"X-BB-SESSION":"sid-1"}})", "X-BB-SESSION: sid-1\r\n");
    listener.Reply(200, "OK", MeReply);
    const Outcome<Tovaro::Session> signedUp = Await(backend.Signup("ann", "secret", "ann@example.org"));
    ASSERT_TRUE(signedUp.Value) << signedUp.Failure;
    EXPECT_EQ(signedUp.Value->ToString(), "[Session Id=sid-1 Me=[User Id=u1 Name=ann Player=[Player Id=u1 Name=ann]]]");

    listener.Reply(200, "OK");
    EXPECT_TRUE(Await(backend.Logout(signedUp.Value)).Value);
    listener.Reply(200, "OK", R"({"data":{"isFree":true}})");
    // Asked after the logout and without a session, to show below that the backend has forgotten
    // the old one.
    EXPECT_EQ(Await(backend.IsUsernameAvailable(std::nullopt, "ann marie")).Value, true);

    const std::vector<ScriptedListener::Request> requests = listener.Requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].Line, "POST /user HTTP/1.1");
    EXPECT_THAT(OwnHeaders(requests[0]), ElementsAre("X-GAME-ID", "X-BAASBOX-APPCODE", "Content-Type"));
    EXPECT_EQ(requests[0].Header("X-GAME-ID"), "game");
    EXPECT_EQ(requests[0].Header("X-BAASBOX-APPCODE"), "4071982635");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Body,
              R"({"username":"ann","password":"secret","visibleByTheUser":{"email":"ann@example.org"}})");

    EXPECT_EQ(requests[1].Line, "GET /me HTTP/1.1");
    // Content-Type goes only with a body, so it is missing here, while the session header appears
    // for the first time.
    EXPECT_THAT(OwnHeaders(requests[1]), ElementsAre("X-GAME-ID", "X-BAASBOX-APPCODE", "X-BB-SESSION"));
    EXPECT_EQ(requests[1].Header("X-BB-SESSION"), "sid-1");
    EXPECT_EQ(requests[1].Body, "");

    EXPECT_EQ(requests[2].Line, "POST /logout HTTP/1.1");
    EXPECT_THAT(OwnHeaders(requests[2]), ElementsAre("X-GAME-ID", "X-BAASBOX-APPCODE", "X-BB-SESSION"));
    // In a query a space becomes a plus sign; in a path it becomes %20, as the test of the match
    // state shows.
    EXPECT_EQ(requests[3].Line, "GET /plugin/v1.isUsernameAvailable?username=ann+marie HTTP/1.1");
    EXPECT_THAT(OwnHeaders(requests[3]), ElementsAre("X-GAME-ID", "X-BAASBOX-APPCODE"));
}

TEST_F(BackendBaasboxTest, OnlyStatuses200_201And204Succeed) {
    struct Case {
        int Status;
        const char* Reason;
        const char* Body;
        std::optional<Tovaro::Error> Error;
    };
    // An absent error means that the call must succeed, so 202 fails although it is a 2xx status.
    // The text is the message of the body where there is one, and otherwise the reason of the
    // status line, as for {} and for the body that is not JSON. A 401 shows the reason even though
    // its body has a message.
    const Case cases[] = {
        {200, "OK", "", {}},
        {201, "Created", "", {}},
        {204, "No Content", "", {}},
        {202, "Accepted", "{}", Tovaro::Error{ErrorType::UNKNOWN, "Accepted"}},
        {409, "Conflict", R"({"message":"taken"})", Tovaro::Error{ErrorType::UNKNOWN, "taken"}},
        {500, "Internal Server Error", "<html>", Tovaro::Error{ErrorType::UNKNOWN, "Internal Server Error"}},
        {401, "Unauthorized", R"({"message":"expired"})", Tovaro::Error{ErrorType::UNKNOWN, "Unauthorized"}},
    };
    for (const Case& each : cases) {
        listener.Reply(each.Status, each.Reason, each.Body);
        // Stands for any call without a result. No session is known here, so the 401 stays an
        // UNKNOWN error.
        const Outcome<void> outcome = Await(backend.SetSubscribed(std::nullopt, "token", true));
        EXPECT_EQ(outcome.Value.has_value(), !each.Error) << each.Status;
        EXPECT_EQ(outcome.Failure,
                  each.Error ? "Post at /plugin/v1.notification -> " + std::to_string(each.Status) : "");
        // Errors are compared by their text, and a default one takes the place of an absent one on
        // both sides.
        EXPECT_EQ(backend.GetError().value_or(Tovaro::Error{}).ToString(),
                  each.Error.value_or(Tovaro::Error{}).ToString())
            << each.Status;
    }
    EXPECT_THAT(log.Take(LogType::Exception), testing::SizeIs(1)) << "the body that is not JSON";
    EXPECT_THAT(log.Take(LogType::Log), testing::Contains("RESPONSE ERROR Post at /plugin/v1.notification -> 401"));
}

TEST_F(BackendBaasboxTest, OnlyA401ToARequestWithASessionIsAnInvalidSession) {
    listener.Reply(401, "Unauthorized", R"({"message":"wrong password"})");
    // Nobody is signed in yet, so this 401 speaks about the password and must not look like an
    // expired session.
    EXPECT_FALSE(Await(backend.LoginByMail("ann@example.org", "wrong")).Value);
    EXPECT_EQ(backend.GetError()->ToString(), "[Error Type=UNKNOWN Text=Unauthorized]") << "the form's own error";

    listener.Reply(201, "Created", R"({"result":"ok","data":{"X-BB-SESSION":"sid-1"}})", "X-BB-SESSION: sid-1\r\n");
    listener.Reply(200, "OK", MeReply);
    ASSERT_TRUE(Await(backend.Signup("ann", "secret", "ann@example.org")).Value);
    listener.Reply(401, "Unauthorized", R"({"message":"expired"})");
    // The caller passes no session, but the backend still sends the one from the sign-up, and that
    // makes this 401 an INVALID_SESSION.
    EXPECT_FALSE(Await(backend.SetSubscribed(std::nullopt, "token", true)).Value);
    EXPECT_EQ(backend.GetError()->ToString(), "[Error Type=INVALID_SESSION Text=Unauthorized]");
}

TEST_F(BackendBaasboxTest, NoAnswerIsAnUnknownFailureOfStatus0) {
    // The listener lives only until its address has been returned, so nothing answers there any
    // more and the request ends without a status, which counts as 0.
    BackendBaasbox unreachable{{.Id = "game"}, [] { return ScriptedListener().Url(); }(), "4071982635"};
    EXPECT_THAT(Await(unreachable.GetRating(std::nullopt, {.Id = "p 1"})).Failure,
                "Get at /plugin/v1.rating?playerId=p+1&game=game -> 0");
    EXPECT_EQ(unreachable.GetError()->ToString(), "[Error Type=UNKNOWN Text=unknown]");

    unreachable.SaveSession(Tovaro::Session{.Id = "sid-1"});
    // Logging out succeeds although no server answers, and it removes the session stored on the
    // device.
    EXPECT_TRUE(Await(unreachable.Logout(std::nullopt)).Value);
    EXPECT_FALSE(Engine::Preferences::HasKey("tovaro_session"));
}

TEST_F(BackendBaasboxTest, TheLogShowsNeitherPasswordsNorSessionIds) {
    ASSERT_TRUE(SignIn());
    // The spaces around the colon make sure that hiding the id does not depend on how tightly the
    // server writes its JSON.
    listener.Reply(200, "OK", R"({"result":"ok","data":{"id":"u1", "X-BB-SESSION" : "sid-2"}})",
                   "X-BB-SESSION: sid-2\r\n");
    listener.Reply(200, "OK", MeReply);
    ASSERT_TRUE(Await(backend.LoginByName("ann", "secret")).Value);
    // The GET /me after the second login already carries the new id in place of the one from
    // SignIn.
    EXPECT_EQ(listener.Requests().back().Header("X-BB-SESSION"), "sid-2");

    const std::vector<std::string> lines = log.Take(LogType::Log);
    // Only the secret values are replaced, and the rest of each body is logged as it was. In the
    // mail login data is itself the session id and is hidden, while the data of /me is an object
    // and stays. Sizes are rounded to a tenth: the 46 bytes of the first reply give 0.0 kb and the
    // 60 of the third 0.1 kb.
    EXPECT_THAT(lines,
                ElementsAre(R"(REQUEST /plugin/v1.login Post | {"mail":"ann@example.org","pass":"***"})",
                            R"(RESPONSE OK 0.0 kb | {"result":"ok","data":"***","http_code":200})",
                            "REQUEST /me Get | ", "RESPONSE OK 0.1 kb | " + MeReply,
                            R"(REQUEST /login Post | {"username":"ann","password":"***","appcode":"4071982635"})",
                            R"(RESPONSE OK 0.1 kb | {"result":"ok","data":{"id":"u1", "X-BB-SESSION" : "***"}})",
                            "REQUEST /me Get | ", "RESPONSE OK 0.1 kb | " + MeReply));
}

TEST_F(BackendBaasboxTest, AMailLoginThatTheServerDeclinesGoesNoFurther) {
    // The HTTP status is 200 both times; the first body fails by its result and the second by its
    // http_code, so both have to be right.
    for (const char* reply :
         {R"({"result":"ko","data":"sid-1","http_code":200})", R"({"result":"ok","data":"sid-1","http_code":403})"}) {
        listener.Reply(200, "OK", reply);
        EXPECT_EQ(Await(backend.LoginByMail("ann@example.org", "secret")).Failure, "invalid login");
    }
    // One request for each login, hence no GET /me after a refusal.
    EXPECT_EQ(listener.Requests().size(), 2);
    EXPECT_FALSE(backend.GetError());
}

TEST_F(BackendBaasboxTest, AStoredSessionSignsIn) {
    EXPECT_FALSE(backend.LoadSession());
    backend.SaveSession(Tovaro::Session{.Id = "sid-9", .Me = {.Id = "u1", .Name = "ann", .Player = {"u1", "ann"}}});
    EXPECT_EQ(Engine::Preferences::GetString("tovaro_session"),
              R"({"Id":"sid-9","Me":{"Id":"u1","Name":"ann","Player":{"Id":"u1","Name":"ann"}}})");
    EXPECT_EQ(backend.LoadSession()->Me.Name, "ann");

    listener.Reply(200, "OK", R"({"data":{"isFree":false}})");
    // No session is passed, so the header checked below comes from the one that was saved.
    EXPECT_EQ(Await(backend.IsMailAvailable(std::nullopt, "ann@example.org")).Value, false);
    EXPECT_EQ(listener.Requests().back().Line, "GET /plugin/v1.isMailAvailable?mail=ann%40example.org HTTP/1.1");
    EXPECT_EQ(listener.Requests().back().Header("X-BB-SESSION"), "sid-9");

    // Text that cannot be read counts as no session. The exception goes to the log and does not
    // reach the caller.
    Engine::Preferences::SetString("tovaro_session", "{broken");
    EXPECT_FALSE(backend.LoadSession());
    EXPECT_THAT(log.Take(LogType::Exception), testing::SizeIs(1));
}

TEST_F(BackendBaasboxTest, AMatchStateIsAskedForByItsEscapedId) {
    listener.Reply(200, "OK",
                   R"({"data":{"id":"m 1/2","playerIds":["p1","p2"],"activePlayerId":"p2","state":"{s}",)"
                   R"("turns":["t0","t1"],"turns_player_idx":[1,0],"initialState":"{i}"}})");
    const Outcome<Tovaro::GameState> state = Await(backend.GetRunningGameState(std::nullopt, {.Id = "m 1/2"}));
    // The slash inside the id has to be escaped, or it would divide the path and name another
    // document.
    EXPECT_EQ(listener.Requests().back().Line, "GET /document/running_games/m%201%2f2 HTTP/1.1");
    ASSERT_TRUE(state.Value) << state.Failure;
    EXPECT_EQ(state.Value->ToString(), "[GameState Id=m 1/2 Current={s} History=2]");
    EXPECT_EQ(state.Value->Initial, "{i}");
    // The reply has no player names, so the id serves as the name too.
    EXPECT_EQ(state.Value->ActivePlayer, (Tovaro::Player{"p2", "p2"}));
    // The indexes point into playerIds: the first turn has index 1 and belongs to p2, the second
    // has index 0 and belongs to p1.
    EXPECT_EQ(state.Value->History[0].ToString(), "[Turn Player=[Player Id=p2 Name=p2] Payload=t0]");
    EXPECT_EQ(state.Value->History[1].Player.Id, "p1");

    // With two players index 2 is out of range, and in the second text the turn has no index at
    // all. Both must fail the promise and not yield a state with a wrong player.
    for (const char* turns : {R"("turns":["t0"],"turns_player_idx":[2])", R"("turns":["t0"],"turns_player_idx":[])"}) {
        // The doubled braces are how fmt writes single ones; only the inner pair is filled in.
        listener.Reply(200, "OK", fmt::format(R"({{"data":{{"id":"m","playerIds":["p1","p2"],{}}}}})", turns));
        EXPECT_THAT(Await(backend.GetRunningGameState(std::nullopt, {.Id = "m"})).Failure, HasSubstr("turn")) << turns;
    }
    EXPECT_FALSE(backend.GetError());
}

TEST_F(BackendBaasboxTest, TheLobbyListsTheMatchesAsTheSignedInPlayerSeesThem) {
    // The session tells the backend which of the two player ids is the user's own, here u1.
    const std::optional<Tovaro::Session> session = SignIn();
    ASSERT_TRUE(session);
    listener.Reply(
        200, "OK",
        R"({"data":[)"
        R"({"id":"m1","name":"one","opponent_name":"bob","playerIds":["u1","p2"],"activePlayerId":"u1",)"
        R"("last_change":5,"action_required":9,"finished":true,"winner":true,"rating_old":1500,"rating_new":1510},)"
        R"({"id":"m2","playerIds":["p3","u1"],"matchmaking":true},)"
        R"({"id":"m3","playerIds":["u1","p4"],"activePlayerId":"p4","matchmaking":true}]})");
    const Outcome<std::vector<Tovaro::RunningGame>> listed = Await(backend.ListRunningGames(session));
    EXPECT_EQ(listener.Requests().back().Body, R"({"game":"game"})");
    ASSERT_TRUE(listed.Value) << listed.Failure;
    ASSERT_EQ(listed.Value->size(), 3);
    const Tovaro::RunningGame& first = listed.Value->at(0);
    EXPECT_EQ(first.ToString(), "[RunningGame Id=m1 Game=[Game Id=game Name=Vorn] Name=one "
                                "Opponent=[Player Id=p2 Name=bob] IsMyTurn=True]");
    EXPECT_EQ(std::tie(first.TimestampLastChange, first.TimestampActionRequired, first.RatingOld, first.RatingNew),
              std::tuple(5, 9, 1500, 1510));
    EXPECT_TRUE(first.IsFinished && first.IsWinner && !first.IsLooser && !first.IsWaitingMatchmakingRequest);
    // The opponent is whichever id is not the user's, so the order of playerIds does not matter:
    // u1 comes second in this match and first in the others.
    EXPECT_EQ(listed.Value->at(1).Opponent->Id, "p3");
    EXPECT_FALSE(listed.Value->at(1).IsMyTurn);
    EXPECT_TRUE(listed.Value->at(1).IsWaitingMatchmakingRequest);
    // Both m2 and m3 have matchmaking set, but m3 already names an active player and so is not
    // waiting.
    EXPECT_FALSE(listed.Value->at(2).IsWaitingMatchmakingRequest);

    // With no second player there is no opponent to show. One such match fails the whole list, and
    // the message names it so that it can be found.
    listener.Reply(200, "OK", R"({"data":[{"id":"m1","playerIds":["u1"]}]})");
    EXPECT_THAT(Await(backend.ListRunningGames(session)).Failure, HasSubstr("m1"));
}

TEST_F(BackendBaasboxTest, ATurnAndAnAbandonGoToTheSamePlugIn) {
    listener.Reply(200, "OK");
    listener.Reply(200, "OK");
    // The new turn takes the turn first and the state second, while the body has them the other
    // way round; the two texts differ so that a mix-up would show.
    const Engine::Promise<> sent = backend.SendTurnToRunningGame(std::nullopt, {.Id = "m1"}, {"{turn}", "{state}"});
    EXPECT_EQ(sent.Name(), "SendTurnToRunningGame");
    EXPECT_TRUE(Await(sent).Value);
    EXPECT_TRUE(Await(backend.AbandonRunningGame(std::nullopt, {.Id = "m1"})).Value);

    const std::vector<ScriptedListener::Request> requests = listener.Requests();
    EXPECT_EQ(requests[0].Line, "POST /plugin/v1.send_turn HTTP/1.1");
    EXPECT_EQ(requests[0].Body,
              R"({"running_game_id":"m1","state":"{state}","turn":"{turn}","abandon":false,"draw":false})");
    EXPECT_EQ(requests[1].Line, "POST /plugin/v1.send_turn HTTP/1.1");
    // Giving up sends the same fields as a turn, with null for the state and the turn and only the
    // abandon flag set.
    EXPECT_EQ(requests[1].Body, R"({"running_game_id":"m1","state":null,"turn":null,"abandon":true,"draw":false})");
}

TEST_F(BackendBaasboxTest, WhatTheServerDoesNotOfferIsRefusedWithoutARequest) {
    const Engine::Promise<> nudged = backend.NudgeOpponent(std::nullopt, {.Id = "m1"});
    EXPECT_EQ(nudged.Name(), "NudgeOpponent");
    // The refusal is settled before the call returns, so no frame is needed to see it.
    EXPECT_FALSE(nudged.IsPending());
    EXPECT_EQ(Await(nudged).Failure, "NudgeOpponent");
    EXPECT_EQ(Await(backend.GetMatchesStarted(std::nullopt, {})).Failure, "GetMatchesStarted");
    // These two throw from the call itself and return no promise, so a Catch on the result would
    // not see the refusal.
    EXPECT_THROW(backend.AddFriend(std::nullopt, "bob"), Tovaro::NotImplementedError);
    EXPECT_THROW(backend.ListFriends(std::nullopt), Tovaro::NotImplementedError);
    // Gives a request that was started by mistake the time to arrive.
    Frames(3);
    EXPECT_THAT(listener.Requests(), IsEmpty());
    EXPECT_FALSE(backend.GetError());
}
