#pragma once

#include "engine/net/WebSocket.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine::Detail {

/// A "ws://" or "wss://" address taken apart. An address of any other form is an `ArgumentError`.
struct WebSocketAddress {
    bool IsSecure = false;
    std::string Host;
    std::string Port;
    /// The path and query, "/" at least.
    std::string Target;

    static WebSocketAddress Parse(const std::string& url);
};

/// What the link reports, always on the main thread, and never once it is abandoned.
struct WebSocketEvents {
    std::function<void()> Opened;
    std::function<void(std::string)> ReceivedText;
    std::function<void(WebSocketClose)> Closed;
};

/// One connection from opening to its end, run on a thread of its own that ends with it. The calls may come from the
/// main thread at any time; they only hand the work over.
class WebSocketLink {
public:
    static std::shared_ptr<WebSocketLink> Start(const WebSocketAddress& address, double connectTimeout,
                                                WebSocketEvents events);

    virtual ~WebSocketLink() = default;

    virtual void Send(std::string text) = 0;
    virtual void Close(int code, std::string reason) = 0;
    /// Drops the connection at once and silences the events. Waits a moment for the thread to end.
    virtual void Abandon() = 0;
};

} // namespace Engine::Detail
