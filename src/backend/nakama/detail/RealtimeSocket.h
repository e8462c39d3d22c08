#pragma once

#include "backend/nakama/NakamaClient.h"
#include "engine/core/Connection.h"
#include "engine/net/WebSocket.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nakama::Detail {

struct WireIncoming;

/// The server's realtime protocol over one WebSocket: one JSON object a text frame, each request numbered by a
/// string `cid` that its reply repeats, and unasked messages without one. Requests still waiting when the connection
/// ends are rejected.
class RealtimeSocket final : public Socket {
public:
    explicit RealtimeSocket(ClientConfig config);

    bool IsConnecting() const override { return webSocket.CurrentState() == Engine::WebSocket::State::Opening; }
    bool IsConnected() const override { return webSocket.CurrentState() == Engine::WebSocket::State::Open; }

    Engine::Promise<> Connect(const Session& session, bool appearOnline, int timeoutSeconds) override;
    Engine::Promise<Channel> JoinChat(const std::string& target, ChannelType type, bool persistence,
                                      bool hidden) override;
    Engine::Promise<ChannelMessageAck> WriteChatMessage(const std::string& channelId,
                                                        const std::string& content) override;
    Engine::Promise<> LeaveChat(const std::string& channelId) override;
    Engine::Promise<> Close() override;

private:
    struct Waiting {
        std::function<void(const WireIncoming&)> OnReply;
        std::function<void(const ClientError&)> OnRefusal;
    };

    /// Sends the message that `write` makes of a new cid; `take` turns the reply into the result.
    template <class T, class Write, class Take>
    Engine::Promise<T> Request(const char* name, const Write& write, Take take);

    void OnOpened();
    void OnText(const std::string& text);
    void OnClosed(const Engine::WebSocketClose& close);

    const ClientConfig config;
    std::optional<Engine::Promise<>> connecting;
    std::vector<Engine::Promise<>> closing;
    std::map<std::string, Waiting> waiting;
    long nextCid = 1;
    /// Expires with this socket, which a listener may destroy.
    std::shared_ptr<int> life = std::make_shared<int>();

    // Last, so that the connections end before anything else.
    Engine::WebSocket webSocket;
    Engine::Connection opened;
    Engine::Connection received;
    Engine::Connection closed;
};

} // namespace Nakama::Detail
