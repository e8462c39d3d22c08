/*
 * Calls Lua procedures over /v2/rpc and checks how the server runs them: storage writes from many
 * calls, slow calls beside quick ones, errors as HTTP statuses, the context a call sees and the
 * libraries it gets. Tests either call a procedure of the test modules by name, with the key in
 * the query, or send Lua source through `Run`. `Run` gives a JSON report, where `count` is the
 * number of values returned and `returns` lists them as text, strings with their own quotes. Other
 * tests cover a failing start, token expiry, identicons and a server that only draws avatars.
 */
#include "StandInFixture.h"
#include "TestSocket.h"
#include "engine/core/Files.h"
#include "server/standin/Json.h"

#include <fmt/core.h>

#include <future>
#include <thread>

using namespace StandIn;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

using ProceduresTest = StandInFixture;

// A procedure's result is a JSON string inside the reply, so this takes off one layer; when the
// result is itself JSON, as with `context`, the caller parses it again. It suits calls that
// succeed, as an error puts its text under "message" instead.
std::string Payload(const HttpReply& reply) {
    return *ParseJson(reply.Body).Find("payload")->String();
}

} // namespace

TEST_F(ProceduresTest, VersionedWritesFromManyCallsAtOnceAllSurvive) {
    std::vector<std::future<void>> callers;
    // Caller k makes calls k, k+16, k+32 and so on below 200, so the shares do not overlap:
    // callers 0 to 7 make 13 calls and 8 to 15 make 12, which is 104 + 96 = 200.
    for (int caller = 0; caller < 16; ++caller) {
        // `caller` is captured by value because the loop changes it while the threads run. Without
        // std::launch::async the calls could be put off until `get` and would then run one after
        // another.
        callers.push_back(std::async(std::launch::async, [&, caller] {
            for (int call = caller; call < 200; call += 16) {
                EXPECT_EQ(Ask("POST", "/v2/rpc/increment?http_key=gamekey").Status, 200);
            }
        }));
    }
    for (auto& caller : callers) {
        caller.get();
    }
    // Read after each caller has been waited for. If two calls could both read 7 and both write 8,
    // the count would end below 200.
    EXPECT_EQ(Run(R"(return nk.storage_read({{collection="test",key="counter"}})[1].value.count)"),
              R"({"count":1,"returns":["200"]})");
}

TEST_F(ProceduresTest, ABatchIsWrittenWholeOrNotAtAll) {
    // `b` exists before the batch, and version "*" asks that the record not exist yet, so the
    // second entry fails and `pcall` gives false. `a` comes first in the batch, so writing entry
    // by entry would leave it behind: two records would be found instead of one. `b` must still
    // hold 1, not 2.
    const std::string outcome = Run(R"(
        nk.storage_write({{collection="c",key="b",value={n=1}}})
        local ok = pcall(nk.storage_write, {{collection="c",key="a",value={n=1}},
                                            {collection="c",key="b",value={n=2},version="*"}})
        local found = nk.storage_read({{collection="c",key="a"},{collection="c",key="b"}})
        return ok, #found, found[1].value.n)");
    EXPECT_EQ(outcome, R"({"count":3,"returns":["false","1","1"]})");
    EXPECT_THAT(Run(R"(nk.storage_write({{collection="c",key="b",value={},version=""}}))"), HasSubstr("raises"));
}

TEST_F(ProceduresTest, ASlowCallHoldsUpNoOther) {
    auto slow = std::async(std::launch::async,
                           [&] { return Payload(Ask("POST", "/v2/rpc/sleep?http_key=gamekey", R"("3")")); });
    // Gives the slow call time to get under way. If calls ran one at a time, the first echo would
    // have to wait out the sleep, and the slow call would be over by the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Payload(Ask("POST", "/v2/rpc/echo?http_key=gamekey", R"("x")")), "x");
    }
    // A wait of zero just asks for the present state. It has to come before `get`, which blocks
    // until the call ends.
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the slow call ended first";
    EXPECT_EQ(slow.get(), "slept");
}

TEST_F(ProceduresTest, FailuresCarryTheirCodeAsAStatus) {
    // Pairs of the code a procedure fails with and the HTTP status its caller must see, such as 5
    // becoming 404. 99 has no status of its own and ends as 500, like 13.
    const struct {
        int Code, Status;
    } cases[] = {{3, 400}, {5, 404}, {6, 409}, {7, 403}, {13, 500}, {14, 503}, {16, 401}, {99, 500}};
    for (const auto [code, status] : cases) {
        const HttpReply reply = Ask("POST", "/v2/rpc/fail_code?http_key=gamekey", fmt::format(R"("{}")", code));
        EXPECT_EQ(reply.Status, status) << code;
        EXPECT_EQ(*ParseJson(reply.Body).Find("message")->String(), "refused");
    }
    const HttpReply elsewhere = Ask("POST", "/v2/rpc/fail_elsewhere?http_key=gamekey");
    EXPECT_EQ(elsewhere.Status, 500);
    // The message begins with the file and line that raised the error, so moving that line in
    // tools/results.lua breaks this check.
    EXPECT_THAT(*ParseJson(elsewhere.Body).Find("message")->String(), StartsWith("tools/results.lua:17: deep"));
}

TEST_F(ProceduresTest, TheContextTellsTheUserOnlyToACallWithAToken) {
    const std::string token = SignUp("ann");
    // Two layers are opened, the payload string and then the context object in it. Query
    // parameters come as lists, which leaves room for a repeated name, so a=1 reads as
    // {"a":["1"]}.
    const Json withToken = ParseJson(Payload(Ask("POST", "/v2/rpc/context?a=1", R"("")", "Bearer " + token)));
    EXPECT_EQ(*withToken.Find("username")->String(), "ann");
    EXPECT_EQ(withToken.Find("user_id")->String()->size(), 36U);
    // The expiry is a point in Unix time, in seconds; a mere duration such as 3600 would fail
    // here.
    EXPECT_GT(*withToken.Find("user_session_exp")->Number(), 1.7e9);
    EXPECT_EQ(WriteJson(*withToken.Find("query_params")), R"({"a":["1"]})");
    // These are the variables `Start` sets. The last one has an = inside its value, which must
    // come through whole.
    EXPECT_EQ(WriteJson(*withToken.Find("env")),
              R"({"COUNT":"3","EMPTY":"","VALIDATOR_URL":"http://127.0.0.1:7399/exec?a=b"})");
    EXPECT_EQ(*withToken.Find("execution_mode")->String(), "rpc");

    // Sends ann's token together with the key. The call then runs for no user, and user_id is
    // absent.
    const Json withKey =
        ParseJson(Payload(Ask("POST", "/v2/rpc/context?http_key=gamekey", R"("")", "Bearer " + token)));
    EXPECT_EQ(withKey.Find("user_id"), nullptr) << "the key wins over the token";
    EXPECT_EQ(*withKey.Find("client_ip")->String(), "127.0.0.1");
}

TEST_F(ProceduresTest, ReachesOtherServicesOverHttp) {
    // The server calls itself: the Lua code sends a request to the port of the server that is
    // running it, so this can succeed only if a second request is served while the first one
    // waits.
    const std::string outcome = Run(fmt::format(R"(
        local status, headers, body = nk.http_request("http://127.0.0.1:{}/track/v1", "PUT", {{}}, "seen", 1000)
        return status, headers["Content-Type"], body)",
                                                port));
    EXPECT_EQ(outcome, R"({"count":3,"returns":["200","\"application/json\"","\"{}\""]})");
    EXPECT_THAT(Engine::Files::Read(folder.Path / "track.log"), HasSubstr(" seen\n"));

    // Nothing is expected to listen on port 1. The failed connection must raise a Lua error rather
    // than return some status.
    EXPECT_THAT(Run(R"(return nk.http_request("http://127.0.0.1:1/", "GET", {}))"),
                HasSubstr(R"({"raises":"HTTP request error: )"));
}

TEST_F(ProceduresTest, AccountsMadeForBotsCannotSignInAndHoldTheirName) {
    // The first call makes the account and reports true for having created it. The second brings
    // another id with the same name, so it is refused for the name alone.
    EXPECT_THAT(Run(R"(return nk.authenticate_custom("bot-secret-1", "Sprinter", true))"),
                HasSubstr(R"("\"Sprinter\"","true")"));
    EXPECT_THAT(Run(R"(return nk.authenticate_custom("bot-secret-2", "Sprinter", true))"),
                HasSubstr("Username is already in use."));
    // The bot's account was made from a custom id and was given no password, so asking for it by
    // name with one must fail.
    const HttpReply byName = Ask("POST", "/v2/account/authenticate/email?username=Sprinter",
                                 R"({"email":"","password":"password1"})", "Basic Z2FtZWtleTo=");
    EXPECT_EQ(byName.Status, 401);
}

TEST_F(ProceduresTest, AFileThatFailsToLoadStopsTheStartNamingIt) {
    // `a.lua` loads and `b.lua` raises, so the error has to name the right one of two files. The
    // data folder is a separate one because the fixture's own server is still running on
    // `folder.Path`.
    const TempFolder modules;
    Engine::Files::Replace(modules.Path / "a.lua", "local nk = require('nakama')");
    Engine::Files::Replace(modules.Path / "b.lua", "error('broken')");
    try {
        const Server broken(
            {.Port = 0, .DataFolder = folder.Path / "other", .ServerKey = "k", .Modules = modules.Path});
        FAIL() << "it started";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("b.lua:1: broken"));
    }
}

TEST_F(ProceduresTest, ATokenPastItsExpiryIsRefused) {
    // Replaces the server that `SetUp` started. With a lifetime of zero the token has expired by
    // the time it is used, so the test need not wait.
    Start({.TokenExpirySeconds = 0});
    const std::string token = SignUp("ann");
    const HttpReply reply = Ask("GET", "/v2/account", "", "Bearer " + token);
    EXPECT_EQ(reply.Status, 401);
    EXPECT_THAT(reply.Body, HasSubstr("Auth token invalid"));
}

TEST_F(ProceduresTest, DrawsTheSameIdenticonForTheSameName) {
    const HttpReply ann = Ask("GET", "/identicon/ann/128?format=png");
    ASSERT_EQ(ann.Status, 200);
    EXPECT_THAT(ann.Head, HasSubstr("Content-Type: image/png"));
    EXPECT_THAT(ann.Body, StartsWith("\x89PNG\r\n\x1a\n"));
    // A PNG holds its width and height in bytes 16 to 23, four bytes each with the highest first.
    // The length 8 is passed because the text contains zero bytes and would otherwise end at the
    // first.
    EXPECT_EQ(ann.Body.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8)) << "128 by 128";
    EXPECT_EQ(Ask("GET", "/identicon/ann/128?format=png").Body, ann.Body);
    EXPECT_NE(Ask("GET", "/identicon/bob/128?format=png").Body, ann.Body);
}

TEST_F(ProceduresTest, BesideAnotherGameServerItDrawsTheAvatarsAndAnswersNothingElse) {
    Start({.AvatarsOnly = true});
    EXPECT_EQ(Ask("GET", "/identicon/ann/128?format=png").Status, 200);
    // The requests carry the server's key and a full sign-up body, so a 404 comes from the route
    // not being offered and not from missing credentials.
    const char* const others[][2] = {{"POST", "/v2/account/authenticate/email?create=true&username=ann"},
                                     {"POST", "/v2/rpc/echo?http_key=gamekey"},
                                     {"POST", "/track/v1"},
                                     {"POST", "/v2/log"}};
    for (const auto& [method, target] : others) {
        EXPECT_EQ(
            Ask(method, target, R"({"email":"ann@example.com","password":"password1"})", "Basic Z2FtZWtleTo=").Status,
            404)
            << target;
    }
    EXPECT_EQ(TestSocket::OpeningStatus(port, "/ws?token=x"), 401);
}

TEST_F(ProceduresTest, OffersOnlyTheLibrariesOfTheFullServer) {
    // `type` gives the string "nil" for a name that does not exist, so each absent library still
    // counts as a returned value and appears in quotes.
    EXPECT_EQ(Run("return type(io), type(debug), type(coroutine), type(os.execute), type(dofile), "
                  "type(package.loadlib)"),
              R"({"count":6,"returns":["\"nil\"","\"nil\"","\"nil\"","\"nil\"","\"nil\"","\"nil\""]})");
    // The results are unsigned 32-bit numbers: -1 is 32 one bits, and moving them right by 28 with
    // zeros filled in leaves four, which is 15.
    EXPECT_EQ(Run("return bit32.band(12, 10), bit32.bor(1, 2, 4), bit32.lshift(1, 4), bit32.rshift(-1, 28), "
                  "bit32.bnot(0)"),
              R"({"count":5,"returns":["8","7","16","15","4294967295"]})");
    EXPECT_EQ(Run(R"(return require("tools.results") ~= nil, type(os.time()), type(os.date("%Y")))"),
              R"({"count":3,"returns":["true","\"number\"","\"string\""]})");
    // Modules are named with dots, as in the line before; the same module asked for with a slash
    // raises.
    EXPECT_THAT(Run(R"(return require("tools/results"))"), HasSubstr("raises"));
}
