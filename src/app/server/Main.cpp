/*
 * Runs the game server as a command-line program until it is told to stop. Program hands the
 * arguments to Serve, which turns them and the settings into options, starts the server and then
 * sleeps on a condition variable that the stop callback wakes. An argument on the command line
 * goes before its setting. The server lives as a local of Serve, so returning from there takes it
 * down.
 */
#include "app/program/Program.h"
#include "app/program/StopSignals.h"
#include "config/Settings.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "kit/QxCommandLineHelper.h"
#include "server/standin/StandIn.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

namespace fs = std::filesystem;

void ShowProblem(const Engine::LogEntry& entry) {
    if (entry.Type != Engine::LogType::Log) {
        Engine::Log::ToConsole(entry);
    }
}

std::string Value(const std::vector<std::string>& arguments, const char* name, const std::string& fallback) {
    return QxCommandLineHelper::HasParameter(arguments, name)
               ? QxCommandLineHelper::GetParameterValue(arguments, name, fallback)
               : fallback;
}

// Takes the whole text or throws: "80x" stops at 2 of 3 characters, and "abc" leaves the end at 0.
// Empty text passes the length test, so the port's start at -1 is what rejects it. Both of stoi's
// exceptions are logic errors, so a number too large for an int ends in the same message.
int ParsePort(const std::string& text) {
    std::size_t end = 0;
    int port = -1;
    try {
        port = std::stoi(text, &end);
    } catch (const std::logic_error&) {
    }
    if (end != text.size() || port < 0 || port > 65535) {
        throw Engine::ArgumentError("--port needs a number from 0 to 65535");
    }
    return port;
}

StandIn::ServerOptions Options(const std::vector<std::string>& arguments) {
    const auto settings = Settings::Current();
    // The procedures are looked for relative to the executable, not the working directory:
    // /usr/bin/vorn-server gives /usr/share/vorn/procedures. A folder named in the settings
    // replaces this.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/vorn/procedures";
    const std::string validator = Value(arguments, "--validator", settings->StandIn.ValidatorUrl);
    return {.Host = settings->StandIn.Host,
            .Port = ParsePort(Value(arguments, "--port", std::to_string(settings->StandIn.Port))),
            .DataFolder = Value(arguments, "--data", "vorn-server-data"),
            .ServerKey = Value(arguments, "--key", settings->GameServer.Key),
            .TokenExpirySeconds = settings->StandIn.TokenExpirySeconds,
            .Modules = settings->StandIn.Modules.empty() ? beside : fs::path(settings->StandIn.Modules),
            .Env = {{"VALIDATOR_URL", validator},
                    {"TURN_SECONDS", std::to_string(settings->StandIn.TurnSeconds)},
                    {"BOT_AFTER_SECONDS", std::to_string(settings->StandIn.BotAfterSeconds)}},
            .AvatarsOnly = QxCommandLineHelper::HasParameter(arguments, "--avatars-only")};
}

int Serve(const std::vector<std::string>& arguments) {
    std::mutex mutex;
    std::condition_variable stopped;
    bool isStopping = false;
    // Set up before the server starts, so that a stop during startup is already noted in the flag
    // when the wait begins. The callback refers to the three locals above, which must therefore be
    // declared first and outlive it.
    const StopSignals signals([&] {
        const std::scoped_lock lock(mutex);
        isStopping = true;
        stopped.notify_all();
    });
    Engine::Connection console = Engine::Log::Listen(Engine::Log::ToConsole);

    const StandIn::ServerOptions options = Options(arguments);
    if (options.ServerKey.empty()) {
        throw Engine::ArgumentError("the server key is empty: give --key or set GameServer.Key");
    }
    const StandIn::Server server(options);
    if (options.AvatarsOnly) {
        Engine::Log::Info("serving avatars on port {}", server.Port());
    } else {
        Engine::Log::Info("running game server on port {} with data in {}", server.Port(),
                          fs::absolute(options.DataFolder).string());
    }
    // Only after the startup message, which as a plain log entry would not get through this
    // filter.
    console = Engine::Log::Listen(ShowProblem);

    std::unique_lock lock(mutex);
    // The condition returns at once if the stop came earlier, and sleeps on after a spurious
    // wakeup.
    stopped.wait(lock, [&] { return isStopping; });
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const Program program{
        .Name = "vorn-server",
        .Summary = "A small game server for one machine: accounts, friends, chat and the game's procedures.",
        .Options = {
            {"--port", "N", "The port of HTTP and the socket; 0 is any free one. Default: StandIn.Port, 7350."},
            {"--data", "DIR", "Where the accounts, matches and keys are kept. Default: vorn-server-data."},
            {"--key", "KEY", "The server key that the game sends. Default: GameServer.Key."},
            {"--validator", "URL", "The validation service. Default: StandIn.ValidatorUrl."},
            {"--avatars-only", "", "Draws the players' avatars and answers nothing else, beside another game server."},
        }};
    return program.Run(argc, argv, Serve);
}
