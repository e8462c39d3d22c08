#include "support/GameServers.h"

#include <csignal>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

GameServers::GameServers(const fs::path& validatorProgram, fs::path serverProgram,
                         std::vector<std::string> serverArguments)
    : serverProgram(std::move(serverProgram)), serverArguments(std::move(serverArguments)) {
    validatorPort = Start(validator, validatorProgram, {"--port", "0", "--fps", "0", "--threads", "4"},
                          "running validator on port ");
    RestartServer(0);
}

GameServers::~GameServers() {
    Stop(server, SIGTERM);
    Stop(validator, SIGTERM);
}

std::string GameServers::ServerUrl() const {
    return "http://127.0.0.1:" + std::to_string(serverPort);
}

void GameServers::StopServer(int signal) {
    Stop(server, signal);
}

void GameServers::RestartServer(int signal) {
    if (server.Process) {
        Stop(server, signal);
    }
    const std::string validatorUrl = "http://127.0.0.1:" + std::to_string(validatorPort);
    std::vector<std::string> arguments{
        "--port", std::to_string(serverPort), "--data", (folder.Path / "server").string(), "--validator", validatorUrl};
    arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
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
    program.Drain = std::thread([this, &process, isServer] {
        for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine()) {
            if (isServer) {
                const std::scoped_lock lock(outputLock);
                serverOutput += line;
            }
        }
    });
    return std::stoi(first.substr(greeting.size()));
}

void GameServers::Stop(Program& program, int signal) {
    if (!program.Process) {
        return;
    }
    program.Process->Signal(signal);
    program.Drain.join();
    program.Process->Wait();
    program.Process.reset();
}
