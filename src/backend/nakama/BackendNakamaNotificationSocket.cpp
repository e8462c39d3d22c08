/*
 * Keeps one long-lived socket connected and joined to the direct chats of the registered players.
 * Run is the driver: each pass waits, connects if needed, then lets JoinPartners and LeaveChannels
 * bring the server in line with userIdChatMap and channelsToLeave. Adding or removing a player
 * only edits those two, so the effect follows in a later pass. Watch turns promises into flags
 * that the routines poll once a frame. Failures lengthen the wait, and an unauthorised answer ends
 * the attempts.
 */
#include "backend/nakama/BackendNakamaNotificationSocket.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovaro {
namespace {

/// Set by the task's end, read by the routine once a frame.
struct Ended {
    bool Done = false;
    std::optional<Nakama::Channel> Channel;
    std::string Failure;
    /// The server answered no, rather than not at all.
    bool IsRefusal = false;
    /// Refused by the server as unauthorised: the session is no longer taken.
    std::optional<Engine::Failure> Unauthorised;
};

/// The HTTP status of the server's answer; 0 when there was none.
int StatusOf(const Engine::Failure& failure) {
    // The type of the error shows only when it is thrown again. Anything other than a ClientError,
    // such as a lost connection, ends up as 0.
    try {
        failure.Rethrow();
    } catch (const Nakama::ClientError& error) {
        return error.Status;
    } catch (...) {
    }
    return 0;
}

// Lets a routine wait for a promise by polling Done. The callbacks share ownership of the result,
// so they can still write to it if the routine has gone away in the meantime.
template <class T>
std::shared_ptr<Ended> Watch(const Engine::Promise<T>& task) {
    auto ended = std::make_shared<Ended>();
    task.Then(
        [ended](const typename Engine::Promise<T>::Value& value) {
            if constexpr (std::is_same_v<T, Nakama::Channel>) {
                ended->Channel = value;
            }
            // Set last, so that whoever sees Done finds the other fields filled in.
            ended->Done = true;
        },
        [ended](const Engine::Failure& failure) {
            ended->Failure = failure.Message();
            const int status = StatusOf(failure);
            ended->IsRefusal = status != 0;
            if (status == 401) {
                ended->Unauthorised = failure;
            }
            ended->Done = true;
        });
    return ended;
}

} // namespace

void BackendNakamaNotificationSocket::Init(Nakama::Client& socketClient, std::optional<Nakama::Session> clientSession,
                                           NotificationHandler onNotification, ChannelMessageHandler onChannelMessage,
                                           RefusalHandler onRefusal) {
    client = &socketClient;
    session = std::move(clientSession);
    onRefused = std::move(onRefusal);
    socket = client->CreateSocket();
    connections.push_back(socket->Connected.Connect([] { Engine::Log::Info("Connected"); }));
    // A closed socket has no joined channels any more. Clearing them makes JoinPartners join again
    // after a reconnect, and the channels waiting to be left need no further call.
    connections.push_back(socket->Closed.Connect([this] {
        Engine::Log::Info("Disconnected");
        for (auto& [id, chat] : userIdChatMap) {
            chat.Channel.reset();
        }
        ForgetRefusals();
        channelsToLeave.clear();
    }));
    // A friend's change of mind comes as a notification.
    connections.push_back(
        socket->ReceivedNotification.Connect([this](const Nakama::Notification&) { ForgetRefusals(); }));
    connections.push_back(socket->ReceivedNotification.Connect(std::move(onNotification)));
    connections.push_back(socket->ReceivedChannelMessage.Connect(std::move(onChannelMessage)));
}

// Does nothing for a player already registered, so the joined channel and the refusal flag survive
// repeated calls.
void BackendNakamaNotificationSocket::AddOtherChatPlayer(const std::string& userId) {
    userIdChatMap.try_emplace(userId, Chat{.OtherPlayerId = userId});
}

void BackendNakamaNotificationSocket::RemoveOtherChatPlayer(const std::string& userId) {
    const auto found = userIdChatMap.find(userId);
    if (found == userIdChatMap.end()) {
        return;
    }
    // Only a joined channel has to be left. If the join is still under way, JoinPartners notices
    // the missing entry and queues the channel itself.
    if (found->second.Channel) {
        channelsToLeave.push_back(*found->second.Channel);
    }
    userIdChatMap.erase(found);
}

// Closes the socket and destroys the owning object. If closing fails, the object stays as it is
// and the promise is rejected.
Engine::Promise<> BackendNakamaNotificationSocket::Close() {
    const Engine::Promise<> closed("Close");
    if (!socket) {
        Engine::Destroy(&Object());
        closed.Resolve();
        return closed;
    }
    socket->Close().Then(
        [self = Engine::Ref(this), closed] {
            // The object may have been destroyed before the close finished; the reference is then
            // empty and only the promise is resolved.
            if (self) {
                self->connections.clear();
                // This callback comes from the socket's own Close, so the socket is parked until
                // OnTeardown instead of being destroyed here. The emptied member also ends the
                // loop in Run.
                self->closedSocket = std::move(self->socket);
                Engine::Destroy(&self->Object());
            }
            closed.Resolve();
        },
        [closed](const Engine::Failure& failure) { closed.Reject(failure); });
    return closed;
}

void BackendNakamaNotificationSocket::OnTeardown() {
    connections.clear();
    socket.reset();
    closedSocket.reset();
}

void BackendNakamaNotificationSocket::ForgetRefusals() {
    for (auto& [id, chat] : userIdChatMap) {
        chat.IsRefused = false;
    }
}

float BackendNakamaNotificationSocket::Pause() const {
    // Doubles the wait with each fault: 1 s for none, 8 s for three, up to MostPause. The inner
    // limit of 16 keeps the power of two bounded however long the faults go on.
    return std::min(std::ldexp(1.0f, std::min(faults, 16)), MostPause);
}

Engine::Routine BackendNakamaNotificationSocket::Run() {
    while (socket) {
        const float pause = Pause();
        co_yield Engine::WaitSeconds{pause};
        // Time has passed during the wait, so both are checked again. Without a session the loop
        // just idles.
        if (!session || !socket) {
            continue;
        }
        if (!socket->IsConnecting() && !socket->IsConnected()) {
            const std::shared_ptr<Ended> connecting = Watch(socket->Connect(*session, false, 10));
            while (!connecting->Done) {
                co_yield Engine::NextFrame{};
            }
            // Asking again would be refused again, for as long as the player looks at a lobby that seems alive: the
            // session is given up and the backend told.
            if (connecting->Unauthorised) {
                Engine::Log::Info("the game server no longer takes the session: {}", connecting->Failure);
                session.reset();
                if (onRefused) {
                    onRefused(*connecting->Unauthorised);
                }
                continue;
            }
            if (socket && !socket->IsConnected()) {
                ++faults;
                Engine::Log::Info("not connected, next try in {} s: {}", Pause(), connecting->Failure);
                continue;
            }
        }
        // The count returns to 0 only if joining and leaving added no fault. Resetting it right
        // after connecting would undo the growing wait when joins keep failing.
        const int faultsBefore = faults;
        if (socket && socket->IsConnected()) {
            Engine::Routine joining = JoinPartners();
            co_yield joining;
        }
        if (socket && socket->IsConnected()) {
            Engine::Routine leaving = LeaveChannels();
            co_yield leaving;
            if (faults == faultsBefore) {
                faults = 0;
            }
        }
    }
}

// Works on a copy of the ids because players can be added or removed while it waits, which would
// upset a loop over the map itself. For the same reason each entry is looked up again after a
// wait.
Engine::Routine BackendNakamaNotificationSocket::JoinPartners() {
    std::vector<std::string> snapshot;
    snapshot.reserve(userIdChatMap.size());
    for (const auto& [id, chat] : userIdChatMap) {
        snapshot.push_back(id);
    }
    for (const std::string& id : snapshot) {
        const auto entry = userIdChatMap.find(id);
        if (!socket || entry == userIdChatMap.end() || entry->second.Channel || entry->second.IsRefused) {
            continue;
        }
        const std::string other = entry->second.OtherPlayerId;
        Engine::Log::Info("listen to user {}", other);
        const std::shared_ptr<Ended> joined =
            Watch(socket->JoinChat(other, Nakama::ChannelType::DirectMessage, true, false));
        while (!joined->Done) {
            co_yield Engine::NextFrame{};
        }
        if (!joined->Channel) {
            Engine::Log::Info("socket error: {}", joined->Failure);
            // A refusal concerns this player alone: it is remembered and the loop goes on to the
            // next. No answer at all points to the connection, so it counts as a fault and ends
            // the pass.
            if (const auto again = userIdChatMap.find(id); again != userIdChatMap.end() && joined->IsRefusal) {
                again->second.IsRefused = true;
            } else if (!joined->IsRefusal) {
                ++faults;
                co_return;
            }
        } else if (const auto again = userIdChatMap.find(id); again != userIdChatMap.end()) {
            again->second.Channel = joined->Channel;
        } else {
            // Given up while it was being joined.
            channelsToLeave.push_back(*joined->Channel);
        }
    }
}

Engine::Routine BackendNakamaNotificationSocket::LeaveChannels() {
    while (socket && !channelsToLeave.empty()) {
        const Nakama::Channel channel = channelsToLeave.front();
        // Taken off the queue before the wait, since the Closed handler may clear the queue
        // meanwhile. The outcome is not looked at, so each channel is tried once.
        channelsToLeave.pop_front();
        const std::shared_ptr<Ended> left = Watch(socket->LeaveChat(channel.Id));
        while (!left->Done) {
            co_yield Engine::NextFrame{};
        }
    }
}

} // namespace Tovaro
