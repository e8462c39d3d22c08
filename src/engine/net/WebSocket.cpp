#include "engine/net/WebSocket.h"

#include "engine/core/Errors.h"
#include "engine/net/detail/WebSocketLink.h"

#include <utility>

namespace Engine {

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    if (link) {
        link->Abandon();
    }
}

void WebSocket::Open(const std::string& url, double connectTimeout) {
    if (state != State::Closed) {
        throw InvalidOperationError("the WebSocket is already in use");
    }
    const Detail::WebSocketAddress address = Detail::WebSocketAddress::Parse(url);
    // The last connection has reported its end, and with it its last event; its thread is gone or going.
    if (link) {
        link->Abandon();
    }
    link = Detail::WebSocketLink::Start(address, connectTimeout,
                                        {.Opened = [this] { OnOpened(); },
                                         .ReceivedText = [this](const std::string& text) { ReceivedText.Emit(text); },
                                         .Closed = [this](const WebSocketClose& close) { OnClosed(close); }});
    state = State::Opening;
}

void WebSocket::Send(std::string text) {
    if (state == State::Opening || state == State::Open) {
        link->Send(std::move(text));
    }
}

void WebSocket::Close(int code, const std::string& reason) {
    if (state == State::Opening || state == State::Open) {
        state = State::Closing;
        link->Close(code, reason);
    }
}

void WebSocket::OnOpened() {
    // A close asked for while opening wins.
    if (state == State::Opening) {
        state = State::Open;
        Opened.Emit();
    }
}

void WebSocket::OnClosed(const WebSocketClose& close) {
    state = State::Closed;
    // A listener may open again, or destroy this socket.
    Closed.Emit(close);
}

} // namespace Engine
