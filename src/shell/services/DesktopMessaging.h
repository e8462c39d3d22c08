#pragma once

#include "backend/nakama/NakamaClient.h"
#include "engine/core/Ref.h"
#include "shell/services/Messaging.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Component;
}

/// The desktop's messaging service. Its token is random, made once per device and kept in the preferences; the
/// readiness check always answers `Available`. Given a game server, it keeps a realtime connection of its own open for
/// the signed-in user and delivers the game's notifications on it (turns, new matches, nudges) as messages. Without
/// one, as with the backend inside the game, neither a token nor a message ever comes.
class DesktopMessaging final : public Messaging, public std::enable_shared_from_this<DesktopMessaging> {
public:
    /// The signed-in user's session on the game server, or none; asked once a second.
    using SessionSource = std::function<std::optional<Nakama::Session>()>;

    DesktopMessaging() = default;
    /// Nothing is sent before `Start`. `currentSession` must not throw.
    DesktopMessaging(Nakama::ClientConfig server, SessionSource currentSession);
    ~DesktopMessaging() override;

    Engine::Promise<std::string> CheckDependencies() override;
    /// With a game server, the token event comes in the next frame, after every call; the connection is made once.
    void Start() override;

    /// This device's token, made on first need and saved at once, since the game server counts a user's devices.
    static std::string DeviceToken();

private:
    std::optional<Nakama::ClientConfig> server;
    SessionSource currentSession;
    /// On a hidden object that survives scene changes.
    Engine::Ref<Engine::Component> listener;
};
