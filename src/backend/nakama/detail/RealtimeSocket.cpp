/*
 * Runs requests and server events over one WebSocket. A request is sent under a fresh cid and
 * parked in a map until a text frame with that cid settles its promise; frames without a cid
 * become signals. Opening and closing are tracked by promises of their own, which the socket's
 * opened and closed events settle. Handlers and listeners may call back into this object or
 * destroy it, so the event methods move shared state into locals before they call out, and check
 * that the object still lives before they touch a member again.
 */
#include "backend/nakama/detail/RealtimeSocket.h"

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/detail/Address.h"
#include "backend/nakama/detail/Failures.h"
#include "backend/nakama/detail/WireRecords.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <utility>

namespace Nakama::Detail {
namespace {

ClientError ConnectionLost() {
    return {"The connection to the game server was lost.", 0, 0};
}

} // namespace

// The web socket is declared before the three connections, so it is already built when its signals
// are connected here.
RealtimeSocket::RealtimeSocket(ClientConfig config)
    : config(std::move(config)), opened(webSocket.Opened.Connect([this] { OnOpened(); })),
      received(webSocket.ReceivedText.Connect([this](const std::string& text) { OnText(text); })),
      closed(webSocket.Closed.Connect([this](const Engine::WebSocketClose& close) { OnClosed(close); })) {}

Engine::Promise<> RealtimeSocket::Connect(const Session& session, bool appearOnline, int timeoutSeconds) {
    // A second call during an attempt shares the first one's promise; its own session, status and
    // timeout are ignored.
    if (connecting) {
        return *connecting;
    }
    const Engine::Promise<> result("Connect");
    if (IsConnected()) {
        Engine::MainLoop::Post([result] { result.Resolve(); });
        return result;
    }
    // Neither open nor closed, and no attempt of ours is pending: the previous connection has not
    // finished ending, and a new one must wait for that.
    if (webSocket.CurrentState() != Engine::WebSocket::State::Closed) {
        return RejectedLater(result, ClientError("The connection to the game server is still closing.", 0, 0));
    }
    const std::string url = std::string(config.Scheme == "https" ? "wss" : "ws") + "://" + HostAndPort(config) +
                            "/ws?lang=en&status=" + (appearOnline ? "true" : "false") +
                            "&token=" + Engine::Web::EscapeQueryValue(session.AuthToken);
    try {
        webSocket.Open(url, timeoutSeconds);
    } catch (const std::exception&) {
        return RejectedLater(result, Engine::Failure::Current());
    }
    // Recorded only after Open has returned, so an exception from it leaves no attempt behind and
    // a later call can try again.
    connecting = result;
    return result;
}

// `write` runs before this method returns, so it may capture the caller's arguments by reference.
// `take` is stored until the reply arrives, so it must own whatever it uses. An exception thrown
// by `take` rejects the promise, which is how a reply lacking the expected part is reported.
template <class T, class Write, class Take>
Engine::Promise<T> RealtimeSocket::Request(const char* name, const Write& write, Take take) {
    const Engine::Promise<T> result(name);
    if (!IsConnected()) {
        return RejectedLater(result, ClientError("Not connected to the game server.", 0, 0));
    }
    // The count goes on across reconnections, so a cid is not used twice by the same socket
    // object.
    std::string cid = std::to_string(nextCid++);
    webSocket.Send(StringSerializationAPI::Serialize(write(cid)));
    waiting.emplace(std::move(cid), Waiting{.OnReply =
                                                [result, take = std::move(take)](const WireIncoming& reply) {
                                                    try {
                                                        // A void result has no value to hand to Resolve, so
                                                        // `take` is then run only for its checks.
                                                        if constexpr (std::is_void_v<T>) {
                                                            take(reply);
                                                            result.Resolve();
                                                        } else {
                                                            result.Resolve(take(reply));
                                                        }
                                                    } catch (const std::exception&) {
                                                        result.Reject(Engine::Failure::Current());
                                                    }
                                                },
                                            .OnRefusal = [result](const ClientError& error) { result.Reject(error); }});
    return result;
}

Engine::Promise<Channel> RealtimeSocket::JoinChat(const std::string& target, ChannelType type, bool persistence,
                                                  bool hidden) {
    return Request<Channel>(
        "JoinChat",
        [&](const std::string& cid) {
            return WireChannelJoinRequest{
                .cid = cid,
                .channel_join = {
                    .target = target, .type = static_cast<int>(type), .persistence = persistence, .hidden = hidden}};
        },
        [](const WireIncoming& reply) {
            // The id is what later writes and leaves are addressed with, so a channel without one
            // is as useless as no channel. The status is 0 because no HTTP answer is involved.
            if (!reply.channel || reply.channel->id.empty()) {
                throw Unreadable(0);
            }
            return Channel{.Id = reply.channel->id};
        });
}

Engine::Promise<ChannelMessageAck> RealtimeSocket::WriteChatMessage(const std::string& channelId,
                                                                    const std::string& content) {
    return Request<ChannelMessageAck>(
        "WriteChatMessage",
        [&](const std::string& cid) {
            return WireChannelMessageSendRequest{.cid = cid,
                                                 .channel_message_send = {.channel_id = channelId, .content = content}};
        },
        [](const WireIncoming& reply) {
            // Only the record itself is required; its fields may be empty, since the server leaves
            // out empty texts.
            if (!reply.channel_message_ack) {
                throw Unreadable(0);
            }
            const WireChannelMessageAck& ack = *reply.channel_message_ack;
            return ChannelMessageAck{.ChannelId = ack.channel_id,
                                     .MessageId = ack.message_id,
                                     .Username = ack.username,
                                     .CreateTime = ack.create_time};
        });
}

// The reply carries nothing of interest, so one without an error counts as success.
Engine::Promise<> RealtimeSocket::LeaveChat(const std::string& channelId) {
    return Request<void>(
        "LeaveChat",
        [&](const std::string& cid) {
            return WireChannelLeaveRequest{.cid = cid, .channel_leave = {.channel_id = channelId}};
        },
        [](const WireIncoming&) {});
}

Engine::Promise<> RealtimeSocket::Close() {
    const Engine::Promise<> result("Close");
    if (webSocket.CurrentState() == Engine::WebSocket::State::Closed) {
        Engine::MainLoop::Post([result] { result.Resolve(); });
        return result;
    }
    // Several callers may wait for the same ending; OnClosed resolves them all. Closing during an
    // attempt also rejects the pending Connect there.
    closing.push_back(result);
    webSocket.Close();
    return result;
}

void RealtimeSocket::OnOpened() {
    // Cleared before the signal, so a listener already finds the attempt finished. Listeners of
    // Connected run before the promise resolves.
    const std::optional<Engine::Promise<>> opening = std::exchange(connecting, std::nullopt);
    const std::weak_ptr<int> alive = life;
    Connected.Emit();
    if (opening && !alive.expired()) {
        opening->Resolve();
    }
}

void RealtimeSocket::OnText(const std::string& text) {
    WireIncoming message;
    try {
        message.cid = StringSerializationAPI::Deserialize<WireCid>(text).cid;
    } catch (const std::exception&) {
        Engine::Log::Warning("the game server sent a message that cannot be read");
        return;
    }
    std::optional<Waiting> request;
    if (!message.cid.empty()) {
        const auto found = waiting.find(message.cid);
        // Nobody waits for this cid, as with a second reply to a request already settled, so the
        // frame is dropped.
        if (found == waiting.end()) {
            return;
        }
        // Taken out of the map before its handler runs, so the handler may send new requests or
        // destroy the socket, and a request is settled once.
        request = std::move(found->second);
        waiting.erase(found);
    }
    try {
        message = StringSerializationAPI::Deserialize<WireIncoming>(text);
    } catch (const std::exception&) {
        // The cid was read on its own beforehand, so the request can still be rejected here
        // instead of waiting for the connection to end.
        if (request) {
            request->OnRefusal(Unreadable(0));
        } else {
            Engine::Log::Warning("the game server sent a message that cannot be read");
        }
        return;
    }

    if (request) {
        // An error decides the outcome even if other parts are present. Code 5, for example,
        // rejects with status 404.
        if (message.error) {
            request->OnRefusal(RefusalOf(message.error->code, message.error->message));
        } else {
            request->OnReply(message);
        }
        return;
    }
    // A listener may destroy this socket.
    const std::weak_ptr<int> alive = life;
    if (message.notifications) {
        for (WireNotification& each : message.notifications->notifications) {
            ReceivedNotification.Emit({.Id = std::move(each.id),
                                       .Subject = std::move(each.subject),
                                       .Content = std::move(each.content),
                                       .Code = each.code,
                                       .SenderId = std::move(each.sender_id),
                                       .CreateTime = std::move(each.create_time),
                                       .Persistent = each.persistent});
            // The frame is a local and outlives the socket, but the signals are members, so the
            // check follows each call to the listeners.
            if (alive.expired()) {
                return;
            }
        }
    }
    if (message.channel_message) {
        WireChannelMessage& sent = *message.channel_message;
        ReceivedChannelMessage.Emit({.ChannelId = std::move(sent.channel_id),
                                     .MessageId = std::move(sent.message_id),
                                     .SenderId = std::move(sent.sender_id),
                                     .Username = std::move(sent.username),
                                     .Content = std::move(sent.content),
                                     .CreateTime = std::move(sent.create_time),
                                     .UpdateTime = std::move(sent.update_time)});
    }
}

void RealtimeSocket::OnClosed(const Engine::WebSocketClose& close) {
    // All three are emptied first, so a listener that connects, sends or closes again adds to
    // fresh state and its new promises are not settled by this ending.
    const std::optional<Engine::Promise<>> opening = std::exchange(connecting, std::nullopt);
    const std::map<std::string, Waiting> unanswered = std::exchange(waiting, {});
    const std::vector<Engine::Promise<>> closers = std::exchange(closing, {});
    const std::weak_ptr<int> alive = life;

    // The connection never opened, so only the promise of Connect reports it and Closed is not
    // raised.
    if (opening) {
        Engine::Log::Info("cannot open the game server's socket: {}", close.Reason);
        // The overload with three arguments takes an HTTP status; the one with two, used for
        // replies, takes the server's code.
        opening->Reject(close.Status != 0 ? RefusalOf(close.Status, close.Reason, "") : Unreachable());
    } else {
        Engine::Log::Info("the game server's socket closed: {} {}", close.Code, close.Reason);
        // Waiting requests are rejected before Closed is raised. The loop runs over a local, so it
        // can finish even if a handler destroys the socket.
        for (const auto& [cid, request] : unanswered) {
            request.OnRefusal(ConnectionLost());
        }
        if (!alive.expired()) {
            Closed.Emit();
        }
    }
    // Resolved last, after the rejections and the signal, and without a check for life because
    // only locals are used.
    for (const Engine::Promise<>& closer : closers) {
        closer.Resolve();
    }
}

} // namespace Nakama::Detail
