/*
 * Runs the validator binary as a child process and checks its answers, its log, its settings and
 * how it starts and ends. Serve launches it and reads the port from its greeting, after which an
 * HttpClient can connect; Stop signals it and hands back what it printed. Exec wraps one JSON
 * command, and PlayMatch chains such commands into a whole match, carrying the state from each
 * answer into the next request.
 */
#include "backend/StringSerializationAPI.h"
#include "engine/core/Files.h"
#include "server/validation/Protocol.h"
#include "support/ChildProcess.h"
#include "support/HttpClient.h"
#include "support/TempFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <csignal>
#include <future>
#include <optional>

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Tovaro::JsonRating;
using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using Tovaro::JsonRunningGame;
using Arguments = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

const std::string Status = R"({"cmd":"status"})";

// A status other than 200 fails the test but doesn't stop it: the body is still parsed.
JsonResult Exec(HttpClient& client, const JsonRequest& request) {
    const HttpReply reply = client.Ask("POST", "/exec", StringSerializationAPI::Serialize(request));
    EXPECT_EQ(reply.Status, 200);
    return StringSerializationAPI::Deserialize<JsonResult>(reply.Body);
}

/// Has bots play a new match, and submits each of their turns as a player's. Returns the winner, if it ended.
std::optional<std::string> PlayMatch(HttpClient& client) {
    const JsonResult created = Exec(client, {.cmd = "create", .player_id = "ada"});
    JsonRunningGame match{.state = created.state.value(), .activePlayerId = created.active_player_id.value()};

    // The limit ends a match in which the bots never finish; the caller then gets no winner and
    // may start another.
    for (int turns = 0; turns < 200; ++turns) {
        const JsonResult bot = Exec(client, {.cmd = "ai", .running_game = match, .config = "AgressiveSprinter"});
        // Submits the bot's turn and resulting state against the match as it stood before that
        // turn.
        JsonRequest check{.cmd = "is_valid_turn",
                          .req_turn = bot.turn.value(),
                          .req_state = bot.state.value(),
                          .running_game = match,
                          .player_id = match.activePlayerId};
        const JsonResult verdict = Exec(client, check);
        EXPECT_EQ(verdict.result, "ok") << verdict.message.value();
        if (verdict.winner_id) {
            return verdict.winner_id;
        }
        // Goes on from the state in the verdict, not from the one the bot reported.
        match.state = verdict.state.value();
        match.activePlayerId = match.activePlayerId == "ada" ? "bob" : "ada";

        // Sends the same turn again after the match has moved on. If ada has just moved, bob is
        // now active while the request still names ada, so it must be refused.
        check.running_game = match;
        EXPECT_EQ(Exec(client, check).message, "not the active player");
    }
    return std::nullopt;
}

/// Drives the real program, in a working folder of its own.
class ValidatorTest : public testing::Test {
protected:
    /// Starts the service on a free port.
    void Serve(Arguments arguments = {"--fps", "0"}) {
        // Goes in front, so an option that a test leaves without a value at the end, such as a
        // bare `--threads`, stays last.
        arguments.insert(arguments.begin(), {"--port", "0"});
        greeting = service.emplace(VORN_VALIDATOR, arguments, folder.Path).ReadLine();
        const std::string start = "running validator on port ";
        if (!greeting.starts_with(start)) {
            throw std::runtime_error("the service did not start: " + greeting);
        }
        // Conversion stops at the first character that is no digit, so the rest of the greeting
        // does no harm.
        port = std::stoi(greeting.substr(start.size()));
    }

    /// Expects a clean end, which under a sanitizer includes its verdict. Returns the output after the greeting.
    std::string Stop(int signal = SIGTERM) {
        service->Signal(signal);
        const auto [status, output] = service->Wait();
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    // Adds no port of its own and waits for the end, so it suits only arguments with which the
    // program ends by itself.
    ChildProcess::Ending RunToEnd(const Arguments& arguments) const {
        return ChildProcess(VORN_VALIDATOR, arguments, folder.Path).Wait();
    }

    const TempFolder folder;
    std::optional<ChildProcess> service;
    // Kept whole, with its line break, because tests compare its end and look for it in the log.
    std::string greeting;
    int port = 0;
};

} // namespace

TEST_F(ValidatorTest, RefereesMatchesSideBySideToTheirRating) {
    Serve({"--fps", "0", "--threads", "3"});
    const auto playAndRate = [&] {
        HttpClient client(port);
        std::optional<std::string> winner;
        // Boards are drawn at random, and two bots may circle each other for ever.
        for (int attempts = 0; !winner && attempts < 20; ++attempts) {
            // Without a winner after 20 attempts, winner.value() below throws, and get() rethrows
            // that in the test's own thread.
            winner = PlayMatch(client);
        }
        const JsonResult rated = Exec(client, {.cmd = "rate",
                                               .running_game = JsonRunningGame{.winner_player_id = winner.value()},
                                               .rating_1st = JsonRating{.playerId = "ada"},
                                               .rating_2nd = JsonRating{.playerId = "bob"}});
        // The ratings mirror each other around 1500, 162 up for the winner and 162 down for the
        // loser. Either bot may win, so both outcomes are allowed for.
        EXPECT_EQ(rated.rating0.value().rating, winner == "ada" ? 1662 : 1338);
        EXPECT_EQ(rated.rating1.value().rating, winner == "bob" ? 1662 : 1338);
    };
    // Both tasks start while the array is built, before the first get() waits, so the matches
    // really overlap.
    for (auto& match :
         std::array{std::async(std::launch::async, playAndRate), std::async(std::launch::async, playAndRate)}) {
        match.get();
    }

    EXPECT_EQ(Stop(), "") << "the terminal shows only problems";
    EXPECT_TRUE(fs::is_empty(folder.Path)) << "no log file was asked for";
}

TEST_F(ValidatorTest, AnswersWhatIsNoCommandAndGoesOn) {
    Serve();
    HttpClient client(port);
    // The end of a reply in which no optional field is set; the table puts the result and message
    // before it.
    const std::string nothing = R"("state":null,"active_player_id":null,"winner_id":null,"turn":null,)"
                                R"("rating0":null,"rating1":null,"ai_users":null})";

    const struct {
        std::string Method, Url, Body;
        int Status;
        std::string Reply;
    } cases[] = {
        {"GET", "/exec", "", 404, "empty!!!"},
        {"POST", "/exec/more", Status, 404, "empty!!!"},
        {"PUT", "/", "", 404, "empty!!!"},
        {"DELETE", "/a", "", 404, "empty!!!"},
        {"PATCH", "/exec", Status, 404, "<h1>Requested Document Not Found</h1>"},
        {"POST", "/exec", "", 500, ""},
        {"POST", "/exec", R"({"cmd":)", 500, ""},
        {"POST", "/exec", "[1]", 500, ""},
        {"POST", "/exec", "null", 500, ""},
        {"POST", "/v1/exec?x=1", Status, 200, R"({"result":"ok","message":"running",)" + nothing},
    };
    // One client asks everything in turn, so each failure must leave the service able to answer
    // the next request.
    for (const auto& asked : cases) {
        const HttpReply reply = client.Ask(asked.Method, asked.Url, asked.Body);
        EXPECT_EQ(reply.Status, asked.Status) << asked.Method << " " << asked.Url << " " << asked.Body;
        EXPECT_EQ(reply.Body, asked.Reply);
        EXPECT_THAT(reply.Head, Not(HasSubstr("Internal Server Error"))) << "a 500 says what failed";
    }
    // The failed requests got an empty body, so the reason is looked for in the program's output.
    EXPECT_THAT(Stop(), HasSubstr("Exception: the body holds no request"));
}

TEST_F(ValidatorTest, ASignalEndsItOnceTheWaitingRequestsAreAnswered) {
    for (const int signal : {SIGINT, SIGTERM}) {
        Serve({"--fps", "1"});
        // Sends nothing: an open connection without a request must not hold up the end.
        const HttpClient idle(port);
        HttpClient waiting(port);
        // The interim status 100 shows that the service has received the request's headers before
        // the signal is sent. The final answer is left to be read later.
        ASSERT_EQ(waiting.Ask("POST", "/exec", Status, "Expect: 100-continue\r\n").Status, 100);

        Stop(signal);

        // Stop has already waited for the process to end, so this answer must have been sent
        // before it exited.
        EXPECT_THAT(waiting.Receive().Body, HasSubstr("running"));
    }
}

TEST_F(ValidatorTest, ReadsItsSettingsAndKeepsTheDefaultOfAnOptionWithoutAValue) {
    Engine::Files::Replace(folder.Path / "mine.yaml", "GameId: my-game\nBotPasswords:\n  Anna: my-secret\n");
    // `--log` and `--threads` carry no value and `--fps` is absent, so validator.log, 2 threads
    // and 15 fps are the defaults.
    Serve({"--log", "--settings", "mine.yaml", "--threads"});

    EXPECT_THAT(greeting, EndsWith(" for game my-game fps 15 threads 2 version 108/2019-06-21.23:08 RELEASE\n"));
    HttpClient client(port);
    EXPECT_EQ(Exec(client, {.cmd = "ai_setup"}).ai_users.value().at(0).password, "my-secret");
    Stop();
    // The command must be logged, but not the password that its answer carried.
    EXPECT_THAT(Engine::Files::Read(folder.Path / "validator.log"),
                AllOf(HasSubstr("ai_setup"), Not(HasSubstr("my-secret"))));
}

TEST_F(ValidatorTest, TheLogFileGetsEveryThreadsLinesAndMayBeMovedAway) {
    const fs::path file = folder.Path / "mine.log";
    Engine::Files::Replace(file, "earlier\n");
    Serve({"--fps", "0", "--threads", "1", "--log", "mine.log"});
    HttpClient client(port);

    client.Ask("POST", "/exec?x", Status);
    // The old line must stay in front, so the log is appended to. The greeting brings its own line
    // break, which is why none follows its placeholder.
    EXPECT_THAT(Engine::Files::Read(file), StartsWith(fmt::format("earlier\n[1] Log : {}[2] Log : POSTEXEC /exec?x {}\n"
                                                                  "[1] Log : processing cmd status",
                                                                  greeting, Status)));
    fs::remove(file);
    // Broken JSON, sent after the file was removed: its lines must turn up in a new file at the
    // same path.
    client.Ask("POST", "/exec", "{");
    EXPECT_THAT(Engine::Files::Read(file), ContainsRegex("\n\\[2] Exception : .+\n\\[2] STACKTRACE : .+\n$"));
    Stop();
}

TEST_F(ValidatorTest, SaysWhyItCannotStart) {
    Serve();
    Engine::Files::Replace(folder.Path / "bad.yaml", "\nHots: x\n");
    Engine::Files::Replace(folder.Path / "hostless.yaml", "Validator:\n  Host:\n");

    // 99999999999 is decimal but too large for a 32-bit int, so it fails as a number. 70000 is
    // read as a number and fails only at listening, being above the highest port, 65535. The row
    // with the running service's port relies on Serve above. In the last row the host is empty and
    // `--port` has no value, so the message shows nothing before the colon and the default port
    // after it.
    const std::pair<Arguments, std::string> cases[] = {
        {{"--prot", "1"}, "unknown option \"--prot\""},
        {{"--port", "80x"}, "--port needs a decimal integer, not \"80x\""},
        {{"--fps", "99999999999"}, "--fps needs a decimal integer"},
        {{"--threads", "0"}, "threads, not 0"},
        {{"--port", "70000"}, "cannot listen on 127.0.0.1:70000"},
        {{"--port", std::to_string(port)}, "Address already in use"},
        {{"--log", "absent/mine.log"}, "cannot write the log file \"absent/mine.log\""},
        {{"--settings"}, "--settings needs a FILE"},
        {{"--settings", "bad.yaml"}, "bad.yaml:2: unknown key \"Hots\""},
        {{"--settings", "hostless.yaml", "--port"}, "cannot listen on :10800"},
    };
    for (const auto& [arguments, problem] : cases) {
        const auto [status, output] = RunToEnd(arguments);
        EXPECT_EQ(status, 1) << problem;
        // No greeting may appear either: the program has to fail before it reports that it runs.
        EXPECT_THAT(output, AllOf(HasSubstr(problem), Not(HasSubstr("running")), Not(HasSubstr("Sanitizer"))));
    }

    const auto [status, output] = RunToEnd({"--help"});
    EXPECT_EQ(status, 0);
    EXPECT_THAT(output, AllOf(HasSubstr("--port N"), HasSubstr("--settings FILE")));
    Stop();
}
