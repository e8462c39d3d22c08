/*
 * Handles friends and direct chat for the Nakama backend. Friend calls go through the shared
 * client, while reading or sending chat opens a socket of its own, joins the chat with the other
 * player, does the work, then leaves and closes. WithSession turns a missing session into a
 * rejected promise, and SaveError records failures of the friend calls and of sending. Reading a
 * chat also compares the other player's newest message with an id kept in Preferences and
 * announces a change. PartnerStep takes the running games, registers their opponents with the
 * notification socket and starts that reading when the signed-in user changes.
 */
#include "backend/TimeUtils.h"
#include "backend/nakama/BackendNakama.h"
#include "backend/nakama/BackendNakamaNotificationSocket.h"
#include "backend/nakama/BackendNakamaRecords.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Preferences.h"
#include "engine/core/PromiseHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ranges>
#include <set>
#include <stdexcept>
#include <utility>

namespace Tovaro {
namespace {

using Engine::PromiseHelpers::Named;

// Any number outside 1 to 3 counts as a confirmed friend, so 0 and a state added by the server
// later both end up as IS_FRIEND.
Friend::StateType StateOf(int serverState) {
    switch (serverState) {
    case 1:
        return Friend::StateType::HAS_NOT_CONFIRMED;
    case 2:
        return Friend::StateType::IS_WAITING_FOR_CONFIRMATION;
    case 3:
        return Friend::StateType::IS_BLOCKED;
    default:
        return Friend::StateType::IS_FRIEND;
    }
}

Friend FtoF(const Nakama::Friend& serverFriend) {
    return {.Id = serverFriend.User.Id, .Name = serverFriend.User.DisplayName, .State = StateOf(serverFriend.State)};
}

/// Unix seconds of "2026-12-26T17:34:03Z", with or without a fraction, in UTC or with an offset.
std::int64_t ParseServerTime(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int read = 0;
    // %n stores how many characters were read and does not count as a conversion, hence six. The
    // check for 19 enforces full width: "2026-1-2T3:4:5" also yields six numbers but stops at 14
    // characters and is refused. When the text ends early, read stays 0.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &read) !=
            6 ||
        read != 19) {
        throw std::runtime_error("not a time: \"" + text + "\"");
    }
    std::size_t at = 19;
    // The digits of a fraction are skipped, not rounded: "17:34:03.987Z" counts as 17:34:03.
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
    }
    int offsetSeconds = 0;
    const std::string zone = text.substr(at);
    int offsetHours = 0;
    int offsetMinutes = 0;
    // The branch is empty on purpose: Z means UTC, so offsetSeconds stays 0. Text with no zone at
    // all falls through to the throw.
    if (zone == "Z" || zone == "z") {
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
               std::sscanf(zone.c_str() + 1, "%2d:%2d", &offsetHours, &offsetMinutes) == 2) {
        // The sign is applied to hours and minutes together: "-03:30" gives -(3 * 3600 + 30 * 60)
        // = -12600.
        offsetSeconds = (zone[0] == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        throw std::runtime_error("not a time: \"" + text + "\"");
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // sscanf accepts numbers such as month 13 or February 30, so the ranges are checked here
    // before the date is converted. Second 60 is let through for leap seconds and rolls over into
    // the next minute in the sum below.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
        throw std::runtime_error("not a time: \"" + text + "\"");
    }
    const auto midnight = std::chrono::sys_days(date);
    // The offset is subtracted because local time is ahead of UTC for a positive one:
    // 17:34:03+02:00 becomes 15:34:03 UTC.
    const Engine::WallTime time = std::chrono::time_point_cast<Engine::WallTime::duration>(
        midnight + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) -
        std::chrono::seconds(offsetSeconds));
    return TimeUtils::GetUnixEpochAsInt(time);
}

/// A short-lived connection for one chat operation, joined to the direct chat with one player.
struct ChatConnection {
    // Owned by the connection, which is itself shared by the callbacks of the running operation.
    // The socket therefore lives until the last callback holding the connection is gone.
    std::unique_ptr<Nakama::Socket> Socket;
    Nakama::Channel Channel;

    /// Lets the socket go in a later frame, when none of its own code is running any more.
    static void Release(const std::shared_ptr<ChatConnection>& connection) {
        // The posted task does nothing; its capture keeps the connection alive until the main loop
        // has dropped the task. Destroying the socket straight from one of its own callbacks would
        // pull it away under running code.
        Engine::MainLoop::Post([connection] {});
    }

    /// Ends a connection whose operation failed; the failure that the caller sees is the operation's.
    static void CloseAfterFailure(const std::shared_ptr<ChatConnection>& connection) {
        // Both outcomes release the connection, since a socket that fails to close has to be let
        // go as well. Nobody waits for this promise.
        connection->Socket->Close().Then([connection] { Release(connection); },
                                         [connection](const Engine::Failure&) { Release(connection); });
    }
};

// Connects first and joins second, because the join runs over the open socket. The promise yields
// the connection only once Channel is filled in, so later steps can rely on Channel.Id. Whoever
// receives the connection has to end it with CloseChat or CloseAfterFailure; a failure in here
// already does so.
Engine::Promise<std::shared_ptr<ChatConnection>> OpenChat(Nakama::Client& client, const Nakama::Session& session,
                                                          const std::string& otherId) {
    auto connection = std::make_shared<ChatConnection>();
    connection->Socket = client.CreateSocket();
    return connection->Socket->Connect(session, false, 2)
        .Then([connection, otherId] {
            return connection->Socket->JoinChat(otherId, Nakama::ChannelType::DirectMessage, true, false);
        })
        .Then(
            [connection](const Nakama::Channel& channel) {
                connection->Channel = channel;
                return connection;
            },
            [connection](const Engine::Failure&) { ChatConnection::CloseAfterFailure(connection); });
}

// Leaves the channel before closing the socket, and returns the inner promise so that the caller's
// next step waits for the close as well. If leaving fails, the socket is still closed.
Engine::Promise<> CloseChat(const std::shared_ptr<ChatConnection>& connection) {
    return connection->Socket->LeaveChat(connection->Channel.Id)
        .Then(
            [connection] {
                return connection->Socket->Close().Then(
                    [connection] { ChatConnection::Release(connection); },
                    [connection](const Engine::Failure&) { ChatConnection::Release(connection); });
            },
            [connection](const Engine::Failure&) { ChatConnection::CloseAfterFailure(connection); });
}

/// What `operation` gives for the client's session; without one, rejected as the server refuses such a call.
template <class Operation>
auto WithSession(const std::optional<Nakama::Session>& session, const Operation& operation) {
    using Result = decltype(operation(*session));
    return session ? operation(*session) : Result::Rejected(std::runtime_error("Unauthorized: no session"));
}

} // namespace

// Takes the later of the two times, so an edited message counts from its edit: created 17:34:03
// and updated 17:35:10 gives 17:35:10. Throws when either time cannot be parsed, which callers
// have to handle.
int GetMessageTime(const Nakama::ChannelMessage& message) {
    return static_cast<int>(std::max(ParseServerTime(message.CreateTime), ParseServerTime(message.UpdateTime)));
}

Engine::Promise<> BackendNakama::AddFriend(SessionArg session, const std::string& nameFriend) {
    // Capturing by reference is fine because WithSession runs the lambda before it returns, while
    // nameFriend is still alive. The failure handler runs later and captures only this.
    const auto call = [&](const Nakama::Session& clientSession) {
        return client->AddFriends(clientSession, {nameFriend});
    };
    return Named("AddFriend", WithSession(ToNak(session), call)).Catch([this](const Engine::Failure& failure) {
        SaveError(failure);
    });
}

Engine::Promise<> BackendNakama::RemoveFriend(SessionArg session, const std::string& nameFriend) {
    const auto call = [&](const Nakama::Session& clientSession) {
        return client->DeleteFriends(clientSession, {nameFriend});
    };
    return Named("RemoveFriend", WithSession(ToNak(session), call)).Catch([this](const Engine::Failure& failure) {
        SaveError(failure);
    });
}

Engine::Promise<> BackendNakama::BlockFriend(SessionArg session, const std::string& nameFriend) {
    const auto call = [&](const Nakama::Session& clientSession) {
        return client->BlockFriends(clientSession, {nameFriend});
    };
    return Named("BlockFriend", WithSession(ToNak(session), call)).Catch([this](const Engine::Failure& failure) {
        SaveError(failure);
    });
}

Engine::Promise<std::vector<Friend>> BackendNakama::ListFriends(SessionArg session) {
    const auto call = [&](const Nakama::Session& clientSession) { return client->ListFriends(clientSession); };
    return Named("ListFriends", WithSession(ToNak(session), call))
        .Then([this, session](const std::vector<Nakama::Friend>& serverFriends) {
            std::vector<Friend> friends;
            for (const Nakama::Friend& serverFriend : serverFriends) {
                // Listing friends is also what makes the notification socket listen to them.
                // Repeating it is harmless, as AddOtherChatPlayer keeps an entry that already
                // exists.
                EnsureNotificationSocket(*client, session)->AddOtherChatPlayer(serverFriend.User.Id);
                friends.push_back(FtoF(serverFriend));
            }
            return friends;
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Reads one page of the chat with the player. A missing player id or session is rejected before
// any socket is created. The work then runs as open, list, close, and the result is built only
// after the close has succeeded.
Engine::Promise<ChatSession> BackendNakama::GetChatMessages(SessionArg session, const Player& player) {
    if (!player.HasId()) {
        return Engine::Promise<ChatSession>::Rejected(std::runtime_error("No player. Cannot get chat messages."));
    }
    const std::optional<Nakama::Session> clientSession = ToNak(session);
    if (!clientSession) {
        return Engine::Promise<ChatSession>::Rejected(std::runtime_error("Unauthorized: no session"));
    }
    // Closing the chat yields no value, so the messages are parked here for the step after it. It
    // is shared because the callbacks outlive this call.
    const auto listed = std::make_shared<std::vector<Nakama::ChannelMessage>>();
    const Engine::Promise<std::shared_ptr<ChatConnection>> opened = OpenChat(*client, *clientSession, *player.Id);
    const Engine::Promise<> read =
        opened.Then([this, clientSession, listed](const std::shared_ptr<ChatConnection>& connection) {
            // Asks for at most 50 messages, backwards from the newest; older ones are not fetched.
            return client->ListChannelMessages(*clientSession, connection->Channel.Id, 50, false, "")
                .Then(
                    [connection, listed](const Nakama::ChannelMessageList& list) {
                        *listed = list.Messages;
                        return CloseChat(connection);
                    },
                    [connection](const Engine::Failure&) { ChatConnection::CloseAfterFailure(connection); });
        });
    return Named("GetChatMessages", read.Then([this, session, player, listed] {
        ChatSession chat{.Participants = {player}, .ParticipantsWithUnreadMessages = {false}};
        // The server lists the newest first, and times are whole seconds: lines written within one second keep
        // their order only if the oldest comes first.
        for (const Nakama::ChannelMessage& message : std::views::reverse(*listed)) {
            // A message that cannot be converted is dropped on its own, and the rest of the
            // conversation is still shown.
            if (std::optional<ChatMessage> converted = ToChatMessage(message)) {
                chat.Messages.push_back(std::move(*converted));
            }
        }
        // Gets the raw list in server order, not the reversed chat, because its choice between
        // equal times depends on the newest coming first.
        CheckAndMarkNewestMessage(session, player, *listed);
        return chat;
    }));
}

Engine::Promise<> BackendNakama::SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                                 const std::string&) {
    const std::string content = StringSerializationAPI::Serialize(NakMessage{.Text = text});
    const auto send = [&](const Nakama::Session& clientSession) {
        return OpenChat(*client, clientSession, player.Id.value_or(""))
            .Then([content](const std::shared_ptr<ChatConnection>& connection) {
                return connection->Socket->WriteChatMessage(connection->Channel.Id, content)
                    .Then([connection](const Nakama::ChannelMessageAck&) { return CloseChat(connection); },
                          [connection](const Engine::Failure&) { ChatConnection::CloseAfterFailure(connection); });
            });
    };
    const Engine::Promise<> sent = WithSession(ToNak(session), send);
    return Named("SendChatMessage", sent).Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

Engine::Promise<> BackendNakama::MarkChatRead(SessionArg, const Player&) {
    return Engine::Promise<>::Rejected(NotImplementedError("MarkChatRead"));
}

// Gives nothing for a message whose content or times cannot be parsed; the exception is logged and
// goes no further. The channel id travels along in Extra.
std::optional<ChatMessage> BackendNakama::ToChatMessage(const Nakama::ChannelMessage& message) const {
    try {
        const auto content = StringSerializationAPI::Deserialize<NakMessage>(message.Content);
        return ChatMessage{.Sender = {.Id = message.SenderId, .Name = message.Username},
                           .Timestamp = GetMessageTime(message),
                           .Text = content.Text,
                           .Extra = message.ChannelId};
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
        return std::nullopt;
    }
}

std::string BackendNakama::GetNewestMessageId(const std::string& me, const std::string& other) {
    // The key holds both ids, so two accounts on one device keep separate marks. For me "a" and
    // other "b" it is "new_msg_a_b". SetNewestMessagId must build the same key.
    return Engine::Preferences::GetString("new_msg_" + me + "_" + other);
}

void BackendNakama::SetNewestMessagId(const std::string& me, const std::string& other, const std::string& messageId) {
    Engine::Preferences::SetString("new_msg_" + me + "_" + other, messageId);
    Engine::Preferences::Save();
}

// Looks only at messages from the other player, so one's own lines never cause an update. The pair
// points into messages and is used only within this call.
void BackendNakama::CheckAndMarkNewestMessage(SessionArg session, const Player& other,
                                              const std::vector<Nakama::ChannelMessage>& messages) {
    const std::string otherId = other.Id.value_or("");
    std::optional<std::pair<int, const Nakama::ChannelMessage*>> newest;
    for (const Nakama::ChannelMessage& message : messages) {
        if (message.SenderId != otherId) {
            continue;
        }
        int time = 0;
        try {
            time = GetMessageTime(message);
        } catch (const std::exception&) {
            // Left out of the conversation, and already logged there.
            continue;
        }
        // Of equal times the one listed first stays.
        if (!newest || time > newest->first) {
            newest.emplace(time, &message);
        }
    }
    if (!newest) {
        return;
    }
    const std::string me = session ? session->Me.Id : "";
    if (newest->second->MessageId != GetNewestMessageId(me, otherId)) {
        // The mark is stored before listeners are told. A listener that reads the chat again then
        // finds the id already known and causes no second update.
        SetNewestMessagId(me, otherId, newest->second->MessageId);
        SendOnChatSessionUpdate(other);
    }
}

// Hands the games back unchanged; its purpose is the side effects. Opponents are registered on
// each call, while the chats are read only when the user differs from the last call.
std::vector<RunningGame> BackendNakama::PartnerStep(SessionArg session, std::vector<RunningGame> runningGames) {
    for (const RunningGame& runningGame : runningGames) {
        if (runningGame.Opponent && runningGame.Opponent->HasId()) {
            EnsureNotificationSocket(*client, session)->AddOtherChatPlayer(*runningGame.Opponent->Id);
        }
    }
    const std::optional<std::string> me = session ? std::optional(session->Me.Id) : std::nullopt;
    if (lastSessionUserId == me) {
        return runningGames;
    }
    // Set before the requests go out, so another call arriving while they are pending does not
    // start them again.
    lastSessionUserId = me;
    // Shared by the friends callback and the loop over games below. insert reports true only for a
    // new id, so a friend who is also an opponent has the chat read once, whichever comes first.
    const auto checked = std::make_shared<std::set<std::string>>();
    ListFriends(session).Done([this, session, checked](const std::vector<Friend>& friends) {
        for (const Friend& other : friends) {
            if (checked->insert(other.Id).second) {
                // The messages themselves are not used here; the call is made for its check of the
                // newest one.
                GetChatMessages(session, {.Id = other.Id, .Name = other.Name}).Done();
            }
        }
    });
    for (const RunningGame& runningGame : runningGames) {
        if (runningGame.Opponent && runningGame.Opponent->HasId() &&
            checked->insert(*runningGame.Opponent->Id).second) {
            GetChatMessages(session, *runningGame.Opponent).Done();
        }
    }
    return runningGames;
}

} // namespace Tovaro
