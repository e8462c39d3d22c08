/*
 * Runs the server binary as a child process and talks to it over HTTP, as a client would. Serve
 * starts it and learns its port from the greeting, so it has to come before Ask. Settings and data
 * lie in one temporary folder per test, which lets a second Serve find what the first process
 * stored.
 */
#include "engine/core/Files.h"
#include "support/ChildProcess.h"
#include "support/HttpClient.h"
#include "support/TempFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <csignal>
#include <optional>

using testing::HasSubstr;
using testing::StartsWith;
using Arguments = std::vector<std::string>;

namespace {

const std::string Key = "Authorization: Basic a2V5a2V5a2V5Og==\r\n"; // "keykeykey:"

/// Drives the real program, in a working folder of its own, with the small procedures of modules/.
class ServerTest : public testing::Test {
protected:
    ServerTest() {
        Engine::Files::Replace(folder.Path / "settings.yaml",
                               fmt::format("StandIn:\n  Modules: {}\n", VORN_SERVER_MODULES));
    }

    // Works on a copy and appends, so {"--port", "0"} becomes eight arguments with the test's own
    // in front.
    Arguments With(Arguments arguments) const {
        arguments.insert(arguments.end(), {"--settings", (folder.Path / "settings.yaml").string(), "--key", "keykeykey",
                                           "--data", (folder.Path / "data").string()});
        return arguments;
    }

    // Port "0" has the system pick a free one, so the real number is taken from the greeting. A
    // second call replaces the child process but keeps the data folder.
    void Serve(const std::string& portArgument = "0") {
        const std::string greeting =
            server.emplace(VORN_SERVER, With({"--port", portArgument}), folder.Path).ReadLine();
        const std::string start = "running game server on port ";
        if (!greeting.starts_with(start)) {
            throw std::runtime_error("the server did not start: " + greeting);
        }
        port = std::stoi(greeting.substr(start.size()));
    }

    HttpReply Ask(const std::string& method, const std::string& url, const std::string& body,
                  const std::string& headers) const {
        HttpClient client(port);
        return client.Ask(method, url, body, headers);
    }

    // Declared before the server, so it is destroyed after it.
    const TempFolder folder;
    std::optional<ChildProcess> server;
    int port = 0;
};

} // namespace

TEST_F(ServerTest, AnAcknowledgedWriteSurvivesTheProcessBeingKilled) {
    Serve();
    const HttpReply signUp = Ask("POST", "/v2/account/authenticate/email?username=ann",
                                 R"({"email":"ann@example.com","password":"password1"})", Key);
    ASSERT_EQ(signUp.Status, 200) << signUp.Body;
    // The 9 skips `"token":"` itself; the next line cuts at the closing quote.
    const std::string token = signUp.Body.substr(signUp.Body.find(R"("token":")") + 9, std::string::npos);
    const std::string bearer = "Authorization: Bearer " + token.substr(0, token.find('"')) + "\r\n";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Ask("POST", "/v2/rpc/count", "", bearer).Body, fmt::format(R"({{"payload":"{}"}})", i));
    }
    // Any bit for group or others fails this: 0700 leaves nothing, 0750 would leave 0050.
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(folder.Path / "data").permissions() & others, std::filesystem::perms::none);
    // SIGKILL can't be caught, so nothing can be saved on the way out: what was acknowledged must
    // already be stored.
    server->Signal(SIGKILL);
    EXPECT_EQ(server->Wait().Status, 128 + SIGKILL);

    Serve(std::to_string(port));
    EXPECT_EQ(Ask("GET", "/v2/account", "", bearer).Status, 200) << "the token outlives the restart";
    // Three calls were counted before the kill, so a lost write would show as a number below 4.
    EXPECT_EQ(Ask("POST", "/v2/rpc/count", "", bearer).Body, R"({"payload":"4"})");

    server->Signal(SIGTERM);
    const ChildProcess::Ending ending = server->Wait();
    EXPECT_EQ(ending.Status, 0) << ending.Output;
    EXPECT_EQ(ending.Output, "") << "the terminal shows only problems, and nothing secret";
}

TEST_F(ServerTest, EndsWithAClearMessageOnABadStart) {
    // Keeps a port occupied for the first case, which tries to listen on it again.
    Serve();
    const struct {
        Arguments Given;
        std::string Message;
    } cases[] = {
        {{"--port", std::to_string(port)}, "cannot listen on 127.0.0.1:"},
        {{"--port", "seven"}, "--port needs a number"},
        {{"--ports", "1"}, "unknown option \"--ports\""},
    };
    for (const auto& [given, message] : cases) {
        const ChildProcess::Ending ending = ChildProcess(VORN_SERVER, With(given), folder.Path).Wait();
        EXPECT_NE(ending.Status, 0) << message;
        EXPECT_THAT(ending.Output, HasSubstr(message));
    }
    // Runs without With, so the help must work with neither settings nor key.
    const ChildProcess::Ending help = ChildProcess(VORN_SERVER, {"--help"}, folder.Path).Wait();
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Output, StartsWith("Usage: vorn-server"));
    EXPECT_THAT(help.Output, HasSubstr("--validator URL"));
}
