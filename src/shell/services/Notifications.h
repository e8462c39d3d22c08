#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"
#include "kit/QxSingleton.h"
#include "shell/services/Messaging.h"

#include <memory>
#include <string>
#include <vector>

/// The scene's connection to the messaging service. It learns the device's token, subscribes the signed-in user to
/// remote notifications once per user and device, and broadcasts every incoming message as "notification", on which
/// the game list reloads.
class Notifications : public QxSingletonManuallyCreated<Notifications> {
public:
    /// Sent with "notification".
    struct Message {
        Messaging::Message payload;
    };

    /// The device's registration token; "unknown" until one arrives.
    std::string Token = "unknown";
    /// `Messaging::Current()` unless set before the component starts.
    std::shared_ptr<Messaging> Service;

    Engine::Promise<> Subscribe() const;
    Engine::Promise<> UnSubscribe() const;
    Engine::Promise<bool> IsSubscribed() const;
    /// Starts the initial set-up again; it uses `Token`, not the argument.
    void TryInitalSetup(const std::string& token);
    void NotificationReceived(const Messaging::Message& message);

protected:
    void Start() override;
    void OnTeardown() override;

private:
    void OnToken(const std::string& token);
    /// Waits for a signed-in user, and subscribes them unless this device did so before.
    Engine::Routine InitialSetup();
    void SubscribeFirstTime(const std::string& userId) const;

    std::vector<Engine::Connection> connections;
};
