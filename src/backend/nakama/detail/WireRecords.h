#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The server's JSON, named as it names it. The server leaves out empty texts and lists, false and 0, so every field
/// has a default; a reply of `{}` is an empty list.
namespace Nakama::Detail {

struct WireError {
    int code = 0;
    std::string message;
};
BOOST_DESCRIBE_STRUCT(WireError, (), (code, message))

struct WireClaims {
    std::string uid;
    std::string usn;
    std::int64_t exp = 0;
};
BOOST_DESCRIBE_STRUCT(WireClaims, (), (uid, usn, exp))

struct WireEmail {
    std::string email;
    std::string password;
};
BOOST_DESCRIBE_STRUCT(WireEmail, (), (email, password))

struct WireSession {
    std::string token;
};
BOOST_DESCRIBE_STRUCT(WireSession, (), (token))

struct WireRpcReply {
    std::string payload;
};
BOOST_DESCRIBE_STRUCT(WireRpcReply, (), (payload))

struct WireUser {
    std::string id;
    std::string username;
    std::string display_name;
};
BOOST_DESCRIBE_STRUCT(WireUser, (), (id, username, display_name))

struct WireFriend {
    WireUser user;
    int state = 0;
};
BOOST_DESCRIBE_STRUCT(WireFriend, (), (user, state))

struct WireFriendList {
    std::vector<WireFriend> friends;
    std::string cursor;
};
BOOST_DESCRIBE_STRUCT(WireFriendList, (), (friends, cursor))

struct WireChannelMessage {
    std::string channel_id;
    std::string message_id;
    std::string sender_id;
    std::string username;
    std::string content;
    std::string create_time;
    std::string update_time;
};
BOOST_DESCRIBE_STRUCT(WireChannelMessage, (),
                      (channel_id, message_id, sender_id, username, content, create_time, update_time))

struct WireChannelMessageList {
    std::vector<WireChannelMessage> messages;
    std::string next_cursor;
    std::string prev_cursor;
};
BOOST_DESCRIBE_STRUCT(WireChannelMessageList, (), (messages, next_cursor, prev_cursor))

// The socket's messages. Each outgoing one is a record of its own, with no optional field written as null, since
// the server hangs up on a field it does not expect.

struct WireNotification {
    std::string id;
    std::string subject;
    std::string content;
    int code = 0;
    std::string sender_id;
    std::string create_time;
    bool persistent = false;
};
BOOST_DESCRIBE_STRUCT(WireNotification, (), (id, subject, content, code, sender_id, create_time, persistent))

struct WireNotifications {
    std::vector<WireNotification> notifications;
};
BOOST_DESCRIBE_STRUCT(WireNotifications, (), (notifications))

struct WireChannel {
    std::string id;
};
BOOST_DESCRIBE_STRUCT(WireChannel, (), (id))

struct WireChannelMessageAck {
    std::string channel_id;
    std::string message_id;
    std::string username;
    std::string create_time;
};
BOOST_DESCRIBE_STRUCT(WireChannelMessageAck, (), (channel_id, message_id, username, create_time))

/// Only the number that pairs a reply with its request, read first so that a reply that cannot be read whole still
/// reaches its request.
struct WireCid {
    std::string cid;
};
BOOST_DESCRIBE_STRUCT(WireCid, (), (cid))

/// Whatever comes in; of the kinds the game does not use, nothing is read.
struct WireIncoming {
    std::string cid;
    std::optional<WireError> error;
    std::optional<WireChannel> channel;
    std::optional<WireChannelMessageAck> channel_message_ack;
    std::optional<WireNotifications> notifications;
    std::optional<WireChannelMessage> channel_message;
};
BOOST_DESCRIBE_STRUCT(WireIncoming, (), (cid, error, channel, channel_message_ack, notifications, channel_message))

struct WireChannelJoin {
    std::string target;
    int type = 0;
    bool persistence = false;
    bool hidden = false;
};
BOOST_DESCRIBE_STRUCT(WireChannelJoin, (), (target, type, persistence, hidden))

struct WireChannelJoinRequest {
    std::string cid;
    WireChannelJoin channel_join;
};
BOOST_DESCRIBE_STRUCT(WireChannelJoinRequest, (), (cid, channel_join))

struct WireChannelMessageSend {
    std::string channel_id;
    std::string content;
};
BOOST_DESCRIBE_STRUCT(WireChannelMessageSend, (), (channel_id, content))

struct WireChannelMessageSendRequest {
    std::string cid;
    WireChannelMessageSend channel_message_send;
};
BOOST_DESCRIBE_STRUCT(WireChannelMessageSendRequest, (), (cid, channel_message_send))

struct WireChannelLeave {
    std::string channel_id;
};
BOOST_DESCRIBE_STRUCT(WireChannelLeave, (), (channel_id))

struct WireChannelLeaveRequest {
    std::string cid;
    WireChannelLeave channel_leave;
};
BOOST_DESCRIBE_STRUCT(WireChannelLeaveRequest, (), (cid, channel_leave))

} // namespace Nakama::Detail
