/*
 * Routes frames to open sockets through two tables under one mutex: sockets by user, for
 * notifications and online status, and rooms by channel id, for messages and presence. A socket
 * enters the first table in `Open` and rooms through `Join`; `Closed` removes it from both. Rooms
 * exist only while they have members, so the last departure deletes the room. Frames are sent with
 * the mutex held, which relies on `Peer::Send` only queueing.
 */
#include "server/standin/Hub.h"

#include "server/standin/Json.h"
#include "server/standin/Tokens.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>

namespace StandIn {

// Checks the fixed layout first, so the cuts below stay in range: the ids fill positions 2 to 37
// and 39 to 74, with dots at 38 and 75.
std::unique_ptr<Channel> Channel::Parse(const std::string& id) {
    // "4." + 36 + "." + 36 + "."
    if (id.size() != 2 + 36 + 1 + 36 + 1 || !id.starts_with("4.") || id[38] != '.' || id.back() != '.') {
        return nullptr;
    }
    auto channel = std::make_unique<Channel>(Channel{id, id.substr(2, 36), id.substr(39, 36)});
    // Demanding the smaller id first gives each pair of users exactly one valid channel id; the
    // same comparison turns away a channel of a user with themselves.
    if (!IsUuid(channel->UserOne) || !IsUuid(channel->UserTwo) || channel->UserOne >= channel->UserTwo) {
        return nullptr;
    }
    return channel;
}

// Sorts the two ids, so both users arrive at the same channel whichever of them asks. It checks
// neither their form nor that they differ, as `Parse` does.
Channel Channel::Between(const std::string& user, const std::string& other) {
    const auto& [one, two] = std::minmax(user, other);
    return {fmt::format("4.{}.{}.", one, two), one, two};
}

void Hub::Open(const std::shared_ptr<SocketSession>& session) {
    const std::scoped_lock lock(mutex);
    // One user may have several sockets, hence a multimap and an entry for each.
    byUser.emplace(session->UserId, session);
    if (session->AppearsOnline) {
        const JsonObject self{
            {"user_id", session->UserId}, {"session_id", session->Id}, {"username", session->Username}};
        session->Out->Send(WriteJson(JsonObject{{"status_presence_event", JsonObject{{"joins", JsonArray{self}}}}}));
    }
}

// An open socket alone is not enough: a user whose sockets all have `AppearsOnline` unset counts
// as offline, though `Notify` still reaches them.
bool Hub::IsOnline(const std::string& userId) {
    const std::scoped_lock lock(mutex);
    const auto [begin, end] = byUser.equal_range(userId);
    return std::any_of(begin, end, [](const auto& entry) { return entry.second->AppearsOnline; });
}

void Hub::Closed(const std::shared_ptr<SocketSession>& session) {
    const std::scoped_lock lock(mutex);
    for (auto [it, end] = byUser.equal_range(session->UserId); it != end; ++it) {
        if (it->second == session) {
            // Erasing invalidates the iterator, so the loop must end here; a session is expected
            // to have a single entry.
            byUser.erase(it);
            break;
        }
    }
    for (auto room = rooms.begin(); room != rooms.end();) {
        auto& members = room->second.Members;
        const auto gone = std::ranges::find(members, session, &Member::Session);
        if (gone != members.end()) {
            // Read before the erase, which destroys the member. Hidden members leave unannounced,
            // as they joined.
            const bool wasHidden = gone->Hidden;
            members.erase(gone);
            if (!wasHidden) {
                SendPresence(room->second, *session, false);
            }
        }
        // `erase` hands back the next room, so the walk goes on without touching the erased one.
        room = members.empty() ? rooms.erase(room) : std::next(room);
    }
}

JsonObject NotificationJson(const Notification& notification) {
    JsonObject entry{{"id", notification.Id},
                     {"subject", notification.Subject},
                     {"content", notification.Content},
                     {"code", notification.Code},
                     {"sender_id", notification.SenderId},
                     {"create_time", Rfc3339(notification.CreateTime)}};
    // The key is present only when true; a reader takes its absence as false.
    if (notification.Persistent) {
        entry["persistent"] = true;
    }
    return entry;
}

// Serialises once, before taking the lock, then queues the same text on each of the user's
// sockets. With none open, nothing is sent; keeping the notification is left to the caller.
void Hub::Notify(const std::string& userId, const Notification& notification) {
    const std::string frame = WriteJson(
        JsonObject{{"notifications", JsonObject{{"notifications", JsonArray{NotificationJson(notification)}}}}});
    const std::scoped_lock lock(mutex);
    for (auto [it, end] = byUser.equal_range(userId); it != end; ++it) {
        it->second->Out->Send(frame);
    }
}

std::string PresenceJson(const SocketSession& session) {
    return WriteJson(JsonObject{{"user_id", session.UserId},
                                {"session_id", session.Id},
                                {"username", session.Username},
                                {"persistence", true}});
}

// The caller must hold `mutex`, which is not recursive, so this must not lock it again. It reaches
// whoever is in the room at that moment: `Join` adds the member first, so joiners see their own
// join, while `Leave` and `Closed` remove it first, so leavers hear nothing. Doubled braces stand
// for single ones in the format.
void Hub::SendPresence(const Room& room, const SocketSession& who, bool isJoin) {
    const std::string frame = fmt::format(
        R"({{"channel_presence_event":{{"channel_id":{},"{}":[{}],"user_id_one":"{}","user_id_two":"{}"}}}})",
        QuoteJson(room.Where.Id), isJoin ? "joins" : "leaves", PresenceJson(who), room.Where.UserOne,
        room.Where.UserTwo);
    for (const Member& member : room.Members) {
        member.Session->Out->Send(frame);
    }
}

Hub::Joined Hub::Join(const std::shared_ptr<SocketSession>& session, const Channel& channel, bool hidden,
                      std::string cid) {
    const std::scoped_lock lock(mutex);
    // Finds the existing room, or creates it with no members yet.
    Room& room = rooms.try_emplace(channel.Id, Room{channel, {}}).first->second;
    const std::string& other = channel.Other(session->UserId);
    // Hidden sockets count as present here, although they are left out of the presences below. It
    // must be worked out from the members before this join.
    Joined joined{.WasOtherAway = std::ranges::none_of(
                      room.Members, [&](const Member& member) { return member.Session->UserId == other; })};

    // Collected before the joiner is added, so a first join does not list itself; a repeated join
    // of a visible socket does.
    std::string presences;
    for (const Member& member : room.Members) {
        if (!member.Hidden) {
            presences += (presences.empty() ? "" : ",") + PresenceJson(*member.Session);
        }
    }
    const bool isNew = std::ranges::find(room.Members, session, &Member::Session) == room.Members.end();
    // `cid` and `presences` are left out altogether when empty, with the comma belonging to each.
    // A `cid` of "7" in an otherwise empty room gives {"cid":"7","channel":{"id":...,"self":...}}.
    joined.Reply = fmt::format(R"({{{}"channel":{{"id":{},{}"self":{},"user_id_one":"{}","user_id_two":"{}"}}}})",
                               cid.empty() ? "" : "\"cid\":" + QuoteJson(cid) + ",", QuoteJson(channel.Id),
                               presences.empty() ? "" : "\"presences\":[" + presences + "],", PresenceJson(*session),
                               channel.UserOne, channel.UserTwo);
    // A second join gets its reply but adds no member and announces nothing, and the `hidden` of
    // the first join stays in force.
    if (isNew) {
        room.Members.push_back({session, hidden});
        if (!hidden) {
            SendPresence(room, *session, true);
        }
    }
    return joined;
}

bool Hub::Leave(const std::shared_ptr<SocketSession>& session, const std::string& channelId) {
    const std::scoped_lock lock(mutex);
    const auto room = rooms.find(channelId);
    if (room == rooms.end()) {
        return false;
    }
    auto& members = room->second.Members;
    const auto gone = std::ranges::find(members, session, &Member::Session);
    if (gone == members.end()) {
        return false;
    }
    const bool wasHidden = gone->Hidden;
    members.erase(gone);
    if (!wasHidden) {
        SendPresence(room->second, *session, false);
    }
    // Comes after the presence is sent, because `SendPresence` still reads the room.
    if (members.empty()) {
        rooms.erase(room);
    }
    return true;
}

bool Hub::IsJoined(const std::shared_ptr<SocketSession>& session, const std::string& channelId) {
    const std::scoped_lock lock(mutex);
    const auto room = rooms.find(channelId);
    return room != rooms.end() &&
           std::ranges::find(room->second.Members, session, &Member::Session) != room->second.Members.end();
}

// Holding the lock across the whole loop gives all members the same order of frames when several
// threads broadcast. Hidden members receive them too, and a channel without a room is ignored.
void Hub::Broadcast(const std::string& channelId, const std::string& frame) {
    const std::scoped_lock lock(mutex);
    if (const auto room = rooms.find(channelId); room != rooms.end()) {
        for (const Member& member : room->second.Members) {
            member.Session->Out->Send(frame);
        }
    }
}

// The sockets stay open and registered under their users, but `IsJoined` and `Leave` now return
// false for this channel until they join again.
void Hub::Empty(const std::string& channelId) {
    const std::scoped_lock lock(mutex);
    rooms.erase(channelId);
}

// Only drops the hub's references; it does not call `Close` on the sockets.
void Hub::Clear() {
    const std::scoped_lock lock(mutex);
    rooms.clear();
    byUser.clear();
}

std::string Rfc3339(std::int64_t seconds) {
    const std::chrono::sys_seconds time{std::chrono::seconds(seconds)};
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", time);
}

std::string Rfc3339Nanos(std::int64_t nanoseconds, int fractionDigits) {
    const std::int64_t seconds = nanoseconds / 1'000'000'000;
    // Padding to nine digits keeps leading zeros: 1'050'000'000 leaves 50'000'000, written
    // "050000000", and three digits of it are "050". Further digits are cut off, not rounded.
    std::string fraction = fmt::format("{:09d}", nanoseconds % 1'000'000'000).substr(0, fractionDigits);
    const std::string whole = Rfc3339(seconds);
    // Takes off the "Z" of the whole seconds, to put it back after the fraction.
    return whole.substr(0, whole.size() - 1) + "." + fraction + "Z";
}

} // namespace StandIn
