#pragma once

#include "engine/core/Signal.h"

#include <memory>
#include <string>

namespace Engine {

namespace Detail {
class WebSocketLink;
}

/// How a connection ended, or why it never opened.
struct WebSocketClose {
    /// The peer's close code; 1006 when the connection ended without a close frame.
    int Code = 1006;
    /// The peer's reason, or what ended the connection, in words.
    std::string Reason;
    /// The HTTP status with which the server refused to open the connection; 0 otherwise.
    int Status = 0;
};

/// A client WebSocket for "ws://" and "wss://" addresses, speaking text frames.
///
/// The network work runs on a thread of its own; every event is raised on the main thread in a frame, never inside a
/// call, so nothing here ever holds up a frame. Ping frames are answered. With "wss://" the certificate and the host
/// name are verified against the system's trusted authorities.
class WebSocket {
public:
    WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;
    /// Drops the connection without a word; no event is raised any more.
    ~WebSocket();

    Signal<> Opened;
    Signal<std::string> ReceivedText;
    /// Raised once for each `Open`, also when the connection never opened.
    Signal<WebSocketClose> Closed;

    enum class State { Closed, Opening, Open, Closing };
    State CurrentState() const { return state; }

    /// Starts opening; gives up after `connectTimeout` seconds. Opening while not closed is an
    /// `InvalidOperationError`, and an address that is not "ws://" or "wss://" an `ArgumentError`.
    void Open(const std::string& url, double connectTimeout);

    /// Queued while opening; ignored once closing or closed.
    void Send(std::string text);

    /// Starts the closing handshake; `Closed` follows once the peer has answered or the connection is gone.
    void Close(int code = 1000, const std::string& reason = "");

private:
    void OnOpened();
    void OnClosed(const WebSocketClose& close);

    State state = State::Closed;
    std::shared_ptr<Detail::WebSocketLink> link;
};

} // namespace Engine
