#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace StandIn {

class Api;
class Hub;

struct NetworkSettings {
    std::string Host;
    int Port = 0;
    /// Threads that answer requests and socket messages; a slow procedure holds one of them.
    int Workers = 32;
    std::chrono::milliseconds PingEvery = std::chrono::seconds(15);
    /// After the last pong or the opening; a socket that stays silent longer is closed.
    std::chrono::milliseconds PongWithin = std::chrono::seconds(25);
};

/// The listening socket, its HTTP connections and its WebSockets. Destroying it ends them all.
class Network {
public:
    /// Raises when it cannot listen.
    static std::unique_ptr<Network> Open(const NetworkSettings& settings, Api& api, Hub& hub);
    virtual ~Network() = default;
    virtual int Port() const = 0;
};

} // namespace StandIn
