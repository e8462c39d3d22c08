/*
 * Starts the validator and then the game server, or uses the server named by the environment and
 * starts nothing. Each program announces its port in its first line, which `Start` reads before
 * handing the rest of the output to a thread. Stopping reverses this: signal, join the thread,
 * then collect the process.
 */
#include "support/GameServers.h"

#include <csignal>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

GameServers::GameServers(const fs::path& validatorProgram, fs::path serverProgram,
                         std::vector<std::string> serverArguments)
    : serverUrl(FromEnvironment("VORN_TEST_SERVER_URL")), serverKey(FromEnvironment("VORN_TEST_SERVER_KEY")),
      serverProgram(std::move(serverProgram)), serverArguments(std::move(serverArguments)) {
    if (serverUrl) {
        std::random_device random;
        for (int i = 0; i < 6; ++i) {
            runSuffix += static_cast<char>('a' + random() % 26);
        }
        return;
    }
    // A key without a server address is ignored.
    serverKey.reset();
    validatorPort = Start(validator, validatorProgram, {"--port", "0", "--fps", "0", "--threads", "4"},
                          "running validator on port ");
    // Nothing runs yet, so the signal is unused and this is simply the first start.
    RestartServer(0);
}

GameServers::~GameServers() {
    Stop(server, SIGTERM);
    Stop(validator, SIGTERM);
}

std::string GameServers::ServerUrl() const {
    return serverUrl.value_or("http://127.0.0.1:" + std::to_string(serverPort));
}

std::string GameServers::AvatarUrl() const {
    return serverUrl ? FromEnvironment("VORN_TEST_AVATAR_URL").value_or("") : ServerUrl() + "/identicon/";
}

std::string GameServers::Named(const std::string& name) const {
    return serverUrl ? name + runSuffix : name;
}

void GameServers::StopServer(int signal) {
    if (serverUrl) {
        throw std::logic_error("only a server that the test started can be stopped");
    }
    Stop(server, signal);
}

void GameServers::PauseServer() {
    if (serverUrl || !server.Process) {
        throw std::logic_error("only a running server that the test started can be paused");
    }
    server.Process->Signal(SIGSTOP);
}

void GameServers::RestartServer(int signal) {
    if (serverUrl) {
        throw std::logic_error("only a server that the test started can be restarted");
    }
    if (server.Process) {
        Stop(server, signal);
    }
    const std::string validatorUrl = "http://127.0.0.1:" + std::to_string(validatorPort);
    std::vector<std::string> arguments{
        "--port", std::to_string(serverPort), "--data", (folder.Path / "server").string(), "--validator", validatorUrl};
    arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
    // The port is 0 on the first start, letting the server choose. Later starts pass the port
    // remembered here, so the address stays valid.
    serverPort = Start(server, serverProgram, std::move(arguments), "running game server on port ");
}

std::string GameServers::ServerOutput() const {
    const std::scoped_lock lock(outputLock);
    return serverOutput;
}

int GameServers::Start(Program& program, const fs::path& path, std::vector<std::string> arguments,
                       const std::string& greeting) {
    const ChildProcess& process = program.Process.emplace(path, std::move(arguments), folder.Path);
    const std::string first = process.ReadLine();
    if (!first.starts_with(greeting)) {
        throw std::runtime_error(path.filename().string() + " did not start: " + first);
    }
    const bool isServer = &program == &server;
    // Reading continues until the program closes its output, so a full pipe cannot block it. Only
    // the game server's lines are stored; the validator's are dropped.
    program.Drain = std::thread([this, &process, isServer] {
        for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine()) {
            if (isServer) {
                const std::scoped_lock lock(outputLock);
                serverOutput += line;
            }
        }
    });
    // `stoi` stops at the line break, so "running game server on port 40123" yields 40123.
    return std::stoi(first.substr(greeting.size()));
}

void GameServers::Stop(Program& program, int signal) {
    if (!program.Process) {
        return;
    }
    program.Process->Signal(signal);
    // Joined before `Wait`, which reads the same pipe, and before `reset` destroys the process
    // that the thread refers to.
    program.Drain.join();
    program.Process->Wait();
    program.Process.reset();
}
