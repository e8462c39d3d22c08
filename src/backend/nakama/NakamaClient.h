#pragma once

#include "engine/core/Promise.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// What the game needs of the game server's client protocol: accounts by mail, remote procedures, friends, the
/// history of a direct chat, and a realtime socket. Every promise settles on the main thread in a frame, never inside
/// the call that made it, and no call waits for the network.
namespace Nakama {

/// Where the server is. The key is the server key, sent with every sign-in and with calls that have no session.
struct ClientConfig {
    /// "http" or "https"; with "https" the certificate and the host name are verified.
    std::string Scheme = "http";
    std::string Host = "127.0.0.1";
    int Port = 7350;
    std::string ServerKey;
};

/// A signed-in user, as the server's token says. Times are Unix seconds.
struct Session {
    std::string AuthToken;
    std::string UserId;
    std::string Username;
    std::int64_t ExpireTime = 0;

    /// True once `now` is strictly later than the expiry time.
    bool IsExpired(std::int64_t now) const { return now > ExpireTime; }

    /// Reads the claims of a token without asking the server; none for a token that cannot be decoded.
    static std::optional<Session> Restore(const std::string& authToken);
};

/// A refusal by the server (`Status` is its HTTP status, `Code` its own code), or no answer at all (`Status` 0).
/// The message is fit for the error dialog and holds the status, such as "Invalid credentials. (401)".
struct ClientError : std::runtime_error {
    ClientError(const std::string& message, int status, int code)
        : runtime_error(message), Status(status), Code(code) {}

    int Status;
    int Code;
};

struct User {
    std::string Id;
    std::string Username;
    std::string DisplayName;
};

/// 0 friends, 1 invited by the user, 2 the user was invited, 3 blocked by the user.
struct Friend {
    int State = 0;
    Nakama::User User;
};

struct ChannelMessage {
    std::string ChannelId;
    std::string MessageId;
    std::string SenderId;
    std::string Username;
    /// A JSON object, as text.
    std::string Content;
    /// RFC 3339 in UTC, as the server wrote them.
    std::string CreateTime;
    std::string UpdateTime;
};

struct ChannelMessageList {
    /// In the order asked for.
    std::vector<ChannelMessage> Messages;
    std::string NextCursor;
    std::string PrevCursor;
};

struct Notification {
    std::string Id;
    std::string Subject;
    /// A JSON object, as text.
    std::string Content;
    int Code = 0;
    std::string SenderId;
    std::string CreateTime;
    bool Persistent = false;
};

struct Channel {
    std::string Id;
};

struct ChannelMessageAck {
    std::string ChannelId;
    std::string MessageId;
    std::string Username;
    std::string CreateTime;
};

enum class ChannelType { Room = 1, DirectMessage = 2, Group = 3 };

/// One realtime connection. Its events are raised on the main thread. The server's keep-alive pings are answered.
class Socket {
public:
    virtual ~Socket() = default;

    Engine::Signal<> Connected;
    /// Raised once for each connection that ends, whoever ended it.
    Engine::Signal<> Closed;
    Engine::Signal<Notification> ReceivedNotification;
    Engine::Signal<ChannelMessage> ReceivedChannelMessage;

    virtual bool IsConnecting() const = 0;
    virtual bool IsConnected() const = 0;

    /// Gives up after `timeoutSeconds`. Rejects with a `ClientError`.
    virtual Engine::Promise<> Connect(const Session& session, bool appearOnline, int timeoutSeconds) = 0;
    virtual Engine::Promise<Channel> JoinChat(const std::string& target, ChannelType type, bool persistence,
                                              bool hidden) = 0;
    virtual Engine::Promise<ChannelMessageAck> WriteChatMessage(const std::string& channelId,
                                                                const std::string& content) = 0;
    virtual Engine::Promise<> LeaveChat(const std::string& channelId) = 0;
    /// Resolves once the connection has ended; at once when there is none.
    virtual Engine::Promise<> Close() = 0;
};

/// The server's HTTP operations. Each rejects with a `ClientError`.
class Client {
public:
    virtual ~Client() = default;

    virtual Engine::Promise<Session> AuthenticateEmail(const std::string& email, const std::string& password,
                                                       const std::optional<std::string>& username, bool create) = 0;
    /// Only the fields given are changed.
    virtual Engine::Promise<> UpdateAccount(const Session& session, const std::optional<std::string>& username,
                                            const std::optional<std::string>& displayName) = 0;

    /// The procedure's reply payload.
    virtual Engine::Promise<std::string> Rpc(const Session& session, const std::string& id,
                                             const std::string& payload) = 0;
    /// Called with the HTTP key instead of a session: the procedure sees no user.
    virtual Engine::Promise<std::string> RpcWithHttpKey(const std::string& httpKey, const std::string& id,
                                                        const std::string& payload) = 0;

    virtual Engine::Promise<> AddFriends(const Session& session, const std::vector<std::string>& usernames) = 0;
    virtual Engine::Promise<> DeleteFriends(const Session& session, const std::vector<std::string>& usernames) = 0;
    virtual Engine::Promise<> BlockFriends(const Session& session, const std::vector<std::string>& usernames) = 0;
    /// All of them, however many pages the server takes.
    virtual Engine::Promise<std::vector<Friend>> ListFriends(const Session& session) = 0;

    /// `forward` false lists the newest first.
    virtual Engine::Promise<ChannelMessageList> ListChannelMessages(const Session& session,
                                                                    const std::string& channelId, int limit,
                                                                    bool forward, const std::string& cursor) = 0;

    /// Not connected yet.
    virtual std::unique_ptr<Socket> CreateSocket() = 0;
};

/// The client that speaks to a real server over HTTP and WebSocket.
std::unique_ptr<Client> MakeClient(const ClientConfig& config);

} // namespace Nakama
