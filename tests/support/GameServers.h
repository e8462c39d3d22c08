#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// The validation service and the stand-in game server, each on a free port on loopback, with the game server's data
/// in a fresh folder. Their output is kept, so that neither ever waits for a reader.
///
/// With VORN_TEST_SERVER_URL set, the tests play on that game server instead, with the key in VORN_TEST_SERVER_KEY,
/// and nothing is started: that is how a deployment is checked. Tests that stop, restart or configure the server
/// skip then.
class GameServers {
public:
    /// `serverArguments` go to the game server after its port, data folder and validation service.
    GameServers(const std::filesystem::path& validatorProgram, std::filesystem::path serverProgram,
                std::vector<std::string> serverArguments = {});
    GameServers(const GameServers&) = delete;
    ~GameServers();

    /// Such as "http://127.0.0.1:40123".
    std::string ServerUrl() const;
    int ServerPort() const { return serverPort; }
    /// The key of a server named by the environment; none for the stand-in, which takes the game's.
    const std::optional<std::string>& ServerKey() const { return serverKey; }
    /// Where the avatars are drawn: the stand-in's, or those in VORN_TEST_AVATAR_URL (none when it is unset).
    std::string AvatarUrl() const;
    /// False when the tests play on a server named by the environment.
    bool IsOwn() const { return !serverUrl; }
    /// `name` for an account: on a server named by the environment, with a suffix of this run, since the accounts of
    /// earlier runs are still there.
    std::string Named(const std::string& name) const;

    /// Ends the game server with `signal` and starts it again on the same port, with the same data. Only the own.
    void RestartServer(int signal);
    /// Ends the game server with `signal`, until `RestartServer` brings it back. Only the own.
    void StopServer(int signal);
    /// Stops the game server where it is: connections are still taken, and answered once it has been stopped for good.
    /// Only the own.
    void PauseServer();

    /// What the game server has printed so far.
    std::string ServerOutput() const;

    /// The folder that both work in.
    const std::filesystem::path& Folder() const { return folder.Path; }

private:
    struct Program {
        std::optional<ChildProcess> Process;
        std::thread Drain;
    };

    /// Starts the program and returns the port that its first line names after `greeting`.
    int Start(Program& program, const std::filesystem::path& path, std::vector<std::string> arguments,
              const std::string& greeting);
    static void Stop(Program& program, int signal);

    TempFolder folder;
    std::optional<std::string> serverUrl;
    std::optional<std::string> serverKey;
    std::string runSuffix;
    std::filesystem::path serverProgram;
    std::vector<std::string> serverArguments;
    Program validator;
    Program server;
    int validatorPort = 0;
    int serverPort = 0;
    mutable std::mutex outputLock;
    std::string serverOutput;
};
