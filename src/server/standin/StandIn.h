#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

/// A small game server for one machine: accounts, friends, direct-message chat, a realtime socket, and the game's
/// Lua procedures with their storage, over the same HTTP and WebSocket wire as the full server, on the subset that
/// the game uses. It also takes the avatars, the usage tracking and the remote log.
namespace StandIn {

struct ServerOptions {
    /// "*" is every address of the machine.
    std::string Host = "127.0.0.1";
    /// 0 takes any free port.
    int Port = 7350;
    /// Holds the database, the token key and the sinks' files.
    std::filesystem::path DataFolder;
    std::string ServerKey;
    int TokenExpirySeconds = 2592000;
    /// The folder of the procedures' `.lua` files.
    std::filesystem::path Modules;
    /// The procedures' `context.env`.
    std::map<std::string, std::string> Env;
    /// Requests and socket messages answered at once. Each worker has an interpreter of the procedures to itself, so
    /// that a slow call holds up no other.
    int Workers = 32;
    std::chrono::milliseconds PingEvery = std::chrono::seconds(15);
    std::chrono::milliseconds PongWithin = std::chrono::seconds(25);
    /// Answers the avatars and nothing else, beside a game server that serves the rest.
    bool AvatarsOnly = false;
};

class Server {
public:
    /// Loads the procedures and starts listening. Raises with the reason when either fails.
    explicit Server(const ServerOptions& options);
    Server(const Server&) = delete;
    /// Ends every connection; a call in progress is finished first.
    ~Server();

    int Port() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace StandIn
