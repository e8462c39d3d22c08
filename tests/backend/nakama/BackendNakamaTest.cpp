/*
 * Drives the backend through the fixture's scripted fake client and checks three things: what an
 * operation settles with, which calls reached the client, and which error GetError keeps
 * afterwards. A test sets fake.Replies or fake.Failures under a procedure's id or an operation's
 * name, runs the operation through Settle, and reads its Value or its Failure text. Replies,
 * failures, calls and the kept error carry over from step to step within a test, so the order of
 * the steps matters.
 */
#include "BackendNakamaFixture.h"
#include "engine/core/Preferences.h"
#include "support/TempFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdlib>

using Engine::LogType;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Tovaro::ErrorType;

namespace {

/// 2024-01-01, where the test clock starts.
constexpr std::int64_t Now = 1704067200;

// Encodes as the parts of a JWT are encoded: the URL alphabet and no padding. Each byte adds 8
// bits, and six at a time are taken off the top while there are enough. "a" is 01100001: 011000 is
// 24, 'Y', and the two bits left over, 01, are filled up to 010000, 16, 'Q', giving "YQ".
std::string Base64Url(const std::string& text) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string encoded;
    std::uint32_t bits = 0;
    int count = 0;
    for (const unsigned char c : text) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            encoded.push_back(Alphabet[(bits >> count) & 63]);
        }
    }
    if (count > 0) {
        encoded.push_back(Alphabet[(bits << (6 - count)) & 63]);
    }
    return encoded;
}

/// A token as the server signs them, though not signed.
std::string Token(std::int64_t expiry) {
    // The doubled braces are literal ones to fmt; the single pair takes the expiry, written as a
    // bare number.
    return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." +
           Base64Url(fmt::format(R"({{"tid":"t","uid":"u1","usn":"ann","exp":{},"iat":1}})", expiry)) + ".c2ln";
}

class BackendNakamaTest : public BackendNakamaFixture {};

// A base of its own, so that the folder exists before BackendNakamaFixture is built with its path
// and is destroyed after it: bases are built in the order they are listed and destroyed in
// reverse. As a member of the test class it would be built too late.
struct DataFolder {
    const TempFolder folder;
};

/// The backend with its preferences in a file, as in the game.
class BackendNakamaOnDisk : DataFolder, public BackendNakamaFixture {
protected:
    BackendNakamaOnDisk() : BackendNakamaFixture({.PersistentDataPath = folder.Path}) {}
};

} // namespace

TEST_F(BackendNakamaTest, PasswordsUnderEightCharactersAreRefusedWithoutAskingTheServer) {
    // The last one has seven characters but fourteen bytes in UTF-8, so a check on the byte length
    // would let it through.
    for (const std::string password : {"", "1234567", "äöüäöüß"}) {
        const auto signedUp = Settle(backend.Signup("ann", password, "ann@example.org"));
        const auto loggedIn = Settle(backend.LoginByMail("ann@example.org", password));
        EXPECT_EQ(signedUp.Failure, "The passwords must be at least 8 characters long.") << password;
        EXPECT_EQ(loggedIn.Failure, "The passwords must be at least 8 characters long.") << password;
        EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);
        EXPECT_EQ(backend.GetError()->Text, "The passwords must be at least 8 characters long.");
    }
    // Not even the mail check went out, so the length is tested before the server is asked
    // anything.
    EXPECT_THAT(fake.Calls, IsEmpty());

    EXPECT_TRUE(Settle(backend.Signup("ann", "12345678", "ann@example.org")).Value);
    // Seven characters, eight UTF-16 units: long enough, as the sign-up form counts.
    EXPECT_TRUE(Settle(backend.Signup("ann", "123456\U0001F600", "ann@example.org")).Value);
}

TEST_F(BackendNakamaTest, SignUpKeepsTheMailAsTypedAndLoginLowerCasesIt) {
    const auto signedUp = Settle(backend.Signup("Ann Marie", "password1", "Ann@Example.org"));
    ASSERT_TRUE(signedUp.Value) << signedUp.Failure;
    EXPECT_EQ(signedUp.Value->ToString(),
              "[Session Id=u1 Me=[User Id=u1 Name=Ann Marie Player=[Player Id=u1 Name=Ann Marie]]]");

    // True means that the mail has an account, which is what lets the login go on.
    fake.Replies["v1_check_user"] = R"({"error":"","data":{"mail":true}})";
    const auto loggedIn = Settle(backend.LoginByMail("Ann@Example.ORG", "password1"));
    ASSERT_TRUE(loggedIn.Value) << loggedIn.Failure;
    EXPECT_EQ(loggedIn.Value->ToString(), "[Session Id=u1 Me=[User Id=u1 Name=ann Player=[Player Id=u1 Name=ann]]]");

    // The "-" is the fake's mark for a username left out. The login too passes true for create,
    // with which the server would make an account for a mail it does not know; the check sent
    // before it is what prevents that.
    EXPECT_THAT(fake.Calls,
                ElementsAre("AuthenticateEmail Ann@Example.org password1 Ann Marie true",
                            "UpdateAccount tok-ann Ann Marie Ann Marie",
                            R"(RpcWithHttpKey tazukemiro v1_check_user {"name":null,"mail":"ann@example.org"})",
                            "AuthenticateEmail ann@example.org password1 - true"));
}

TEST_F(BackendNakamaTest, AnUnknownMailIsRefusedBeforeSigningIn) {
    fake.Replies["v1_check_user"] = R"({"error":"","data":{"name":true,"mail":false}})";
    EXPECT_EQ(Settle(backend.LoginByMail("bob@example.org", "password1")).Failure, "Invalid mail.");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);
    EXPECT_EQ(backend.GetError()->Text, "Invalid mail.");
    EXPECT_THAT(fake.CallsOf("AuthenticateEmail"), IsEmpty());
}

TEST_F(BackendNakamaTest, AvailabilityReadsOnlyItsOwnAnswer) {
    struct Case {
        const char* Reply;
        bool NameFree;
        bool MailFree;
    };
    // The flags say that a name or mail is taken, so each is turned round: false gives free, and a
    // flag left out counts as free too. The first two cases set the flags against each other, so
    // an operation reading the wrong one would fail.
    for (const Case& c :
         {Case{R"({"data":{"name":false,"mail":true}})", true, false},
          Case{R"({"data":{"name":true,"mail":false}})", false, true}, Case{R"({"data":{}})", true, true}}) {
        fake.Replies["v1_check_user"] = c.Reply;
        EXPECT_EQ(Settle(backend.IsUsernameAvailable(std::nullopt, "ann")).Value, c.NameFree) << c.Reply;
        EXPECT_EQ(Settle(backend.IsMailAvailable(std::nullopt, "Ann@x.org")).Value, c.MailFree) << c.Reply;
    }
    // The first case's two calls, with null for what is not asked about. The mail goes out as
    // typed here, whereas a login lower-cases it.
    EXPECT_THAT(fake.Calls[0], HasSubstr(R"(v1_check_user {"name":"ann","mail":null})"));
    EXPECT_THAT(fake.Calls[1], HasSubstr(R"(v1_check_user {"name":null,"mail":"Ann@x.org"})"));
}

TEST_F(BackendNakamaTest, EnvelopeErrorsRejectAndAreKept) {
    const std::optional<Tovaro::Session> session = SignIn();
    struct Case {
        const char* Reply;
        const char* Failure;
        ErrorType Kept;
    };
    // The first is a code, replaced by a word for the user; the others pass through as they are.
    // The type is decided apart from the text: "refused (401)" keeps its words yet counts as an
    // invalid session, and the bare word "unauthorized" does not.
    for (const Case& c : {Case{R"({"error":"invalid_session"})", "Unauthorized", ErrorType::INVALID_SESSION},
                          Case{R"({"error":"Not your match."})", "Not your match.", ErrorType::UNKNOWN},
                          Case{"{\"error\":\"refused (401)\"}", "refused (401)", ErrorType::INVALID_SESSION},
                          Case{R"({"error":"unauthorized"})", "unauthorized", ErrorType::UNKNOWN}}) {
        fake.Replies["v1_get_running_game_state"] = c.Reply;
        EXPECT_EQ(Settle(backend.GetRunningGameState(session, {.Id = "m1"})).Failure, c.Failure);
        EXPECT_EQ(backend.GetError()->Type, c.Kept) << c.Reply;
        EXPECT_EQ(backend.GetError()->Text, c.Failure);
    }

    fake.Replies["v1_get_running_game_state"] = R"({"error":"","data":{"id":"m1"}})";
    EXPECT_EQ(Settle(backend.GetRunningGameState(session, {.Id = "m1"})).Value->Id, "m1");

    // A body that is no JSON must reject too; just its wording is left open.
    fake.Replies["v1_get_running_game_state"] = "<html>";
    EXPECT_THAT(Settle(backend.GetRunningGameState(session, {.Id = "m1"})).Failure, Not(IsEmpty()));
    EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);
}

TEST_F(BackendNakamaTest, RepliesThatAreNotReadStillRejectOnAnError) {
    const std::optional<Tovaro::Session> session = SignIn();
    // An empty body, a missing error field and an empty one are all success, since nothing in the
    // reply is needed.
    for (const char* reply : {"", "{}", R"({"error":""})"}) {
        fake.Replies["v1_send_turn"] = reply;
        EXPECT_TRUE(Settle(backend.SendTurnToRunningGame(session, {.Id = "m1"}, {})).Value) << reply;
    }
    fake.Replies["v1_send_turn"] = R"({"error":"That turn is not allowed."})";
    EXPECT_EQ(Settle(backend.SendTurnToRunningGame(session, {.Id = "m1"}, {})).Failure, "That turn is not allowed.");
    EXPECT_EQ(backend.GetError()->Text, "That turn is not allowed.");
    fake.Replies["v1_nudge"] = R"({"error":"invalid_session"})";
    EXPECT_EQ(Settle(backend.NudgeOpponent(session, {.Id = "m1"})).Failure, "Unauthorized");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::INVALID_SESSION);
}

TEST_F(BackendNakamaTest, OnlyChainsWithACatchKeepTheInvalidSession) {
    const std::optional<Tovaro::Session> session = SignIn();
    fake.Replies["v1_get_rating"] = R"({"error":"invalid_session"})";
    // Both operations call v1_get_rating and get the same refusal. The rating falls back to 0 and
    // resolves, while the number of matches started rejects.
    EXPECT_EQ(Settle(backend.GetRating(session, {.Id = "u1"})).Value, 0);
    EXPECT_EQ(Settle(backend.GetMatchesStarted(session, {.Id = "u1"})).Failure, "Unauthorized");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::INVALID_SESSION);

    fake.Replies["v1_get_rating"] = R"({"rating":1500,"matches_started":3})";
    Settle(backend.GetRating(session, {.Id = "u1"}));
    // A failure set for a procedure wins over its reply, so the good rating above no longer
    // counts. The 500 then replaces the kept invalid session.
    fake.Failures.emplace("v1_get_rating", Nakama::ClientError("Server error. (500)", 500, 13));
    Settle(backend.GetRating(session, {.Id = "u1"}));
    EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);

    // Matchmaking requests keep only what reading the envelope found.
    fake.Replies["v1_game_requests"] = R"({"error":"invalid_session"})";
    EXPECT_EQ(Settle(backend.RequestGameRunFromRandom(session)).Failure, "Unauthorized");
    // Still the 500 from the rating: this rejection reached the caller without being kept, while
    // the plain envelope error below is kept.
    EXPECT_EQ(backend.GetError()->Text, "Server error. (500)");
    fake.Replies["v1_game_requests"] = R"({"error":"Too many open matches."})";
    EXPECT_EQ(Settle(backend.RequestGameRunFromRandom(session)).Failure, "Too many open matches.");
    EXPECT_EQ(backend.GetError()->Text, "Too many open matches.");
}

TEST_F(BackendNakamaTest, ARefusedSignInIsTheFormsOwnErrorAndNoInvalidSession) {
    const std::optional<Tovaro::Session> session = SignIn();
    // The same status 401 is told apart by where it comes from: from a sign-in it is about the
    // password just typed, from a procedure, as with the nudge below, it is about the session.
    fake.Failures.emplace("AuthenticateEmail", Nakama::ClientError("Invalid credentials. (401)", 401, 16));
    fake.Replies["v1_check_user"] = R"({"error":"","data":{"mail":true}})";
    EXPECT_EQ(Settle(backend.Signup("ann", "password1", "ann@example.org")).Failure, "Invalid credentials. (401)");
    EXPECT_EQ(backend.GetError()->ToString(), "[Error Type=UNKNOWN Text=Invalid credentials. (401)]");
    fake.Failures.emplace("v1_nudge", Nakama::ClientError("Auth token invalid. (401)", 401, 16));
    Settle(backend.NudgeOpponent(session, {.Id = "m1"}));
    ASSERT_EQ(backend.GetError()->Type, ErrorType::INVALID_SESSION);
    EXPECT_EQ(Settle(backend.LoginByMail("ann@example.org", "password2")).Failure, "Invalid credentials. (401)");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);

    // A failure is not used up by the call it rejects. Left in place, the first entry would keep
    // the sign-up from getting past AuthenticateEmail to the account update.
    fake.Failures.clear();
    fake.Failures.emplace("UpdateAccount", Nakama::ClientError("Username is already in use. (400)", 400, 3));
    EXPECT_EQ(Settle(backend.Signup("ann", "password1", "ann@example.org")).Failure,
              "Username is already in use. (400)");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::UNKNOWN);
}

TEST_F(BackendNakamaTest, SigningInAgainForgetsAnInvalidSession) {
    const std::optional<Tovaro::Session> session = SignIn();
    fake.Replies["v1_list_running_games"] = R"({"error":"invalid_session"})";
    Settle(backend.ListRunningGames(session));
    ASSERT_EQ(backend.GetError()->Type, ErrorType::INVALID_SESSION);

    SignIn();
    EXPECT_FALSE(backend.GetError());

    fake.Replies["v1_game_requests"] = R"({"error":"Busy."})";
    Settle(backend.RequestGameRunFromRandom(session));
    Settle(backend.Signup("ann", "password1", "ann@example.org"));
    EXPECT_EQ(backend.GetError()->Text, "Busy.") << "only an invalid session is forgotten";
}

TEST_F(BackendNakamaTest, TheStoredTokenGivesTheSessionUntilItExpires) {
    EXPECT_FALSE(backend.LoadSession());
    struct Case {
        std::string Token;
        bool Loads;
    };
    // An empty text, no token at all, three parts with an unreadable middle, a token one second
    // past its expiry, and one with a second left on the test clock.
    for (const Case& c : {Case{"", false}, Case{"garbage", false}, Case{"a.%%%.b", false}, Case{Token(Now - 1), false},
                          Case{Token(Now + 1), true}}) {
        Engine::Preferences::SetString("nakama.session", c.Token);
        const std::optional<Tovaro::Session> loaded = backend.LoadSession();
        ASSERT_EQ(loaded.has_value(), c.Loads) << c.Token;
        EXPECT_EQ(Engine::Preferences::GetString("nakama.session"), c.Token) << "left in place";
        if (loaded) {
            EXPECT_EQ(loaded->ToString(), "[Session Id=u1 Me=[User Id=u1 Name=ann Player=[Player Id=u1 Name=ann]]]");
            Settle(backend.NudgeOpponent(loaded, {.Id = "m1"}));
            EXPECT_THAT(fake.Calls.back(), HasSubstr("Rpc " + c.Token + " v1_nudge"));
        }
    }
    // The one call in the list is the nudge made with the session that did load.
    EXPECT_THAT(fake.Calls, ElementsAre(HasSubstr("v1_nudge"))) << "loading asks nobody";

    const std::optional<Tovaro::Session> session = SignIn();
    backend.SaveSession(session);
    EXPECT_EQ(Engine::Preferences::GetString("nakama.session"), "tok-ann");
    backend.ClearSession();
    EXPECT_FALSE(Engine::Preferences::HasKey("nakama.session"));
}

TEST_F(BackendNakamaOnDisk, ALoginAndALogoutAreOnTheDiskOnceAnsweredThoughTheProgramNeverEndsNormally) {
    // The fake's usual "tok-ann" is no readable token and would not load again; this one is good
    // for an hour past Now.
    fake.SignedIn.AuthToken = Token(Now + 3600);
    // The death tests' child goes on from here, and dies before the program's end could save anything.
    EXPECT_EXIT(
        {
            backend.SaveSession(SignIn());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The child's memory is gone and the parent did not run the block, so a session found now was
    // read from the file.
    Restart();
    EXPECT_EQ(backend.LoadSession().value().Id, "u1");

    EXPECT_EXIT(
        {
            backend.ClearSession();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    Restart();
    EXPECT_FALSE(backend.LoadSession());
}

TEST_F(BackendNakamaTest, NoTokenKeyOrPasswordIsLogged) {
    const std::optional<Tovaro::Session> session = SignIn();
    Settle(backend.Signup("ann", "password1", "ann@example.org"));
    fake.Replies["v1_list_running_games"] = R"({"error":"","data":{}})";
    Settle(backend.ListRunningGames(session));
    fake.Failures.emplace("v1_nudge", Nakama::ClientError("Auth token invalid. (401)", 401, 16));
    Settle(backend.NudgeOpponent(session, {.Id = "m1"}));
    const std::vector<std::string> lines = log.Take(LogType::Log);
    // Makes sure that requests were logged at all; in an empty log the search below would find
    // nothing and prove nothing.
    EXPECT_THAT(lines, Contains(HasSubstr("Json payload size")));
    for (const std::vector<std::string>& taken : {lines, log.Take(LogType::Warning)}) {
        for (const std::string& line : taken) {
            EXPECT_THAT(line, Not(HasSubstr("tok-ann")));
            EXPECT_THAT(line, Not(HasSubstr("password1")));
            EXPECT_THAT(line, Not(HasSubstr(Key)));
        }
    }
}

TEST_F(BackendNakamaTest, OperationsTheServerLacksAreRefused) {
    // There are two ways of refusing: these throw at the call itself, the two below hand back a
    // promise that rejects with a text naming the operation. Neither leaves a kept error.
    EXPECT_THROW(backend.LoginByName("ann", "password1"), Tovaro::NotImplementedError);
    EXPECT_THROW(backend.AcceptGameRunRequest(std::nullopt, {}), Tovaro::NotImplementedError);
    EXPECT_THAT(Settle(backend.ReportCheating(std::nullopt, {}, {})).Failure, HasSubstr("ReportCheating"));
    EXPECT_THAT(Settle(backend.MarkChatRead(std::nullopt, {})).Failure, HasSubstr("MarkChatRead"));
    EXPECT_FALSE(backend.GetError());
    EXPECT_THAT(fake.Calls, IsEmpty());
}

TEST_F(BackendNakamaTest, ASessionThisBackendDidNotMakeIsUnauthorized) {
    // Built by hand with just an id, so the backend has no token to send for it. It is refused as
    // std::nullopt is, before any call goes out.
    const std::optional<Tovaro::Session> stranger = Tovaro::Session{.Id = "u7"};
    EXPECT_EQ(Settle(backend.ListRunningGames(stranger)).Failure, "Unauthorized: no session");
    EXPECT_EQ(Settle(backend.AddFriend(stranger, "bob")).Failure, "Unauthorized: no session");
    EXPECT_EQ(Settle(backend.SendChatMessage(std::nullopt, {.Id = "u2"}, "hi", "")).Failure,
              "Unauthorized: no session");
    EXPECT_EQ(backend.GetError()->Type, ErrorType::INVALID_SESSION);
    EXPECT_THAT(fake.Calls, IsEmpty());
}
