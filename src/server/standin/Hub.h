#pragma once

#include "server/standin/Database.h"
#include "server/standin/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The open sockets: who is online where, which direct-message channels each socket has joined, and the delivery of
/// notifications and channel messages to them. Any thread may call it; nothing in it waits for a client.
namespace StandIn {

/// The sending half of one socket. Both calls only queue, and do nothing once the socket is closed.
class Peer {
public:
    virtual ~Peer() = default;
    /// One text frame.
    virtual void Send(std::string text) = 0;
    virtual void Close(int code, std::string reason) = 0;
};

struct SocketSession {
    std::string Id;
    std::string UserId;
    /// The name in the token, which outlives a rename until the next sign-in.
    std::string Username;
    std::shared_ptr<Peer> Out;
    /// Opened with `status=true`: the user shows as online while it is open.
    bool AppearsOnline = false;
};

/// A direct-message channel: "4.<smaller user id>.<larger user id>.".
struct Channel {
    std::string Id;
    std::string UserOne;
    std::string UserTwo;

    /// None unless `id` is of that form with two distinct ids.
    static std::unique_ptr<Channel> Parse(const std::string& id);
    static Channel Between(const std::string& user, const std::string& other);
    bool Has(const std::string& userId) const { return userId == UserOne || userId == UserTwo; }
    const std::string& Other(const std::string& userId) const { return userId == UserOne ? UserTwo : UserOne; }
};

class Hub {
public:
    /// A socket that appears online is told of its own presence.
    void Open(const std::shared_ptr<SocketSession>& session);
    /// Takes the socket out of its channels, telling those who remain.
    void Closed(const std::shared_ptr<SocketSession>& session);

    void Notify(const std::string& userId, const Notification& notification);
    /// Whether one of the user's open sockets appears online.
    bool IsOnline(const std::string& userId);

    struct Joined {
        /// The channel's frame for the joiner: id, self, presences before the join, and the two users.
        std::string Reply;
        /// Whether the other user had no socket in the channel.
        bool WasOtherAway = false;
    };
    /// Joining again is harmless.
    Joined Join(const std::shared_ptr<SocketSession>& session, const Channel& channel, bool hidden, std::string cid);
    /// Tells those who remain. False when the socket had not joined.
    bool Leave(const std::shared_ptr<SocketSession>& session, const std::string& channelId);
    bool IsJoined(const std::shared_ptr<SocketSession>& session, const std::string& channelId);
    /// Sends `frame` to every socket in the channel, in the order of the calls.
    void Broadcast(const std::string& channelId, const std::string& frame);
    /// Silently takes both users' sockets out, as a block does.
    void Empty(const std::string& channelId);

    /// Lets go of every socket, as the server ends.
    void Clear();

private:
    struct Member {
        std::shared_ptr<SocketSession> Session;
        bool Hidden = false;
    };
    struct Room {
        Channel Where;
        std::vector<Member> Members;
    };

    void SendPresence(const Room& room, const SocketSession& who, bool isJoin);

    std::mutex mutex;
    std::multimap<std::string, std::shared_ptr<SocketSession>> byUser;
    std::map<std::string, Room> rooms;
};

/// Seconds as "2026-12-26T17:34:03Z", and nanoseconds with `fractionDigits` of them.
std::string Rfc3339(std::int64_t seconds);
std::string Rfc3339Nanos(std::int64_t nanoseconds, int fractionDigits);

/// The frame or reply entry of one presence: user, socket, name.
std::string PresenceJson(const SocketSession& session);

/// One entry of a notifications frame or list.
JsonObject NotificationJson(const Notification& notification);

} // namespace StandIn
