#pragma once

#include "engine/core/Promise.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>

/// The platform's remote-messaging service, by which the game server reaches a device: a registration token that
/// names the device, and the messages sent to it. Its events are raised on the main thread.
class Messaging {
public:
    /// One incoming message, as the service delivers it.
    struct Message {
        /// Who caused it, such as the player who made a turn.
        std::string From;
        std::string MessageId;
        std::string Title;
        /// A JSON object, as the sender wrote it.
        std::string Data;
        /// The sender's kind of message.
        int Code = 0;
    };

    /// The readiness check's answer when the service can be used.
    static constexpr const char* Available = "available";

    Messaging() = default;
    Messaging(const Messaging&) = delete;
    Messaging& operator=(const Messaging&) = delete;
    virtual ~Messaging() = default;

    /// The device's token after `Start`, and again whenever it changes. A service may have none to give.
    Engine::Signal<std::string> TokenReceived;
    Engine::Signal<Message> MessageReceived;

    /// `Available`, or what keeps the service from working.
    virtual Engine::Promise<std::string> CheckDependencies() = 0;
    /// Begins the events; listeners connect first.
    virtual void Start() = 0;

    /// The service in use: the one last given to `Use`, or else the desktop's without a game server.
    static std::shared_ptr<Messaging> Current();
    /// Empty brings the default back.
    static void Use(std::shared_ptr<Messaging> service);
};
