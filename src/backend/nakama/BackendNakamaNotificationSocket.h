#pragma once

#include "backend/nakama/NakamaClient.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Failure.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovaro {

/// Keeps the signed-in user's realtime connection to the game server open, and listens on it to the direct chats of
/// the partners it is given.
///
/// Once a second it connects when it is not connected, then joins, one at a time, each partner's channel that it has
/// not joined yet, then leaves the channels given up. A drop forgets every channel, so all are joined again after the
/// next connect. A fault of the connection is tried again after a pause that doubles with each fault in a row, up to
/// `MostPause`. A channel that the server refuses (the partner has blocked the user) is not asked for again until
/// something may have changed: a new connection, or a notification. It sits on a hidden object of its own that
/// survives scene changes, made by the backend, and lives until `Close` or the backend's end.
class BackendNakamaNotificationSocket final : public Engine::Component {
public:
    using NotificationHandler = std::function<void(const Nakama::Notification&)>;
    using ChannelMessageHandler = std::function<void(const Nakama::ChannelMessage&)>;
    using RefusalHandler = std::function<void(const Engine::Failure&)>;

    struct Chat {
        /// Unset while not joined.
        std::optional<Nakama::Channel> Channel;
        std::string OtherPlayerId;
        /// The server said no to this connection's join.
        bool IsRefused = false;
    };

    /// In seconds, between tries after faults of the connection.
    static constexpr float MostPause = 60;

    /// Right after the component is added. Without a session it never connects. `client` must outlive this.
    /// `onRefusal` hears of a connect that the server refused as unauthorised, such as for an expired session,
    /// after which the runner gives that session up and connects no more.
    void Init(Nakama::Client& client, std::optional<Nakama::Session> session, NotificationHandler onNotification,
              ChannelMessageHandler onChannelMessage, RefusalHandler onRefusal = {});

    /// Listens to this partner from the next cycle on; once is enough.
    void AddOtherChatPlayer(const std::string& userId);
    void RemoveOtherChatPlayer(const std::string& userId);

    /// Ends the connection, then destroys the object. A failed close leaves the object as it is.
    Engine::Promise<> Close();

    const std::map<std::string, Chat>& Chats() const { return userIdChatMap; }

private:
    void Start() override { StartRoutine(Run()); }
    void OnTeardown() override;

    Engine::Routine Run();
    /// Joins the partners without a channel, one after the other.
    Engine::Routine JoinPartners();
    Engine::Routine LeaveChannels();
    /// Until the next cycle.
    float Pause() const;
    void ForgetRefusals();

    std::unique_ptr<Nakama::Socket> socket;
    /// A closed socket, kept until the object goes: its own promise may still be settling when it has closed.
    std::unique_ptr<Nakama::Socket> closedSocket;
    Nakama::Client* client = nullptr;
    std::map<std::string, Chat> userIdChatMap;
    std::deque<Nakama::Channel> channelsToLeave;
    std::optional<Nakama::Session> session;
    RefusalHandler onRefused;
    std::vector<Engine::Connection> connections;
    /// Faults of the connection in a row.
    int faults = 0;
};

} // namespace Tovaro
