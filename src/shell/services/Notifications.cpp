#include "shell/services/Notifications.h"

#include "backend/TApi.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"

namespace {

/// The id of the user whom this device last subscribed by itself.
constexpr const char* SetupDoneKey = "notification_setup_done";

} // namespace

Engine::Promise<> Notifications::Subscribe() const {
    return TApi::SetSubscribed(Token, true);
}

Engine::Promise<> Notifications::UnSubscribe() const {
    return TApi::SetSubscribed(Token, false);
}

Engine::Promise<bool> Notifications::IsSubscribed() const {
    return TApi::IsSubscribed(Token);
}

void Notifications::TryInitalSetup(const std::string&) {
    // One set-up at a time: tokens that come quickly one after the other must not subscribe twice.
    StopRoutines();
    StartRoutine(InitialSetup());
}

void Notifications::NotificationReceived(const Messaging::Message& message) {
    QxMessenger::Broadcast<Message>("notification", Message{.payload = message});
}

void Notifications::Start() {
    Token = "unknown";
    Engine::Log::Info("Setup firebase listeners");
    if (!Service) {
        Service = Messaging::Current();
    }
    connections.push_back(Service->TokenReceived.Connect([this](const std::string& token) { OnToken(token); }));
    connections.push_back(Service->MessageReceived.Connect([this](const Messaging::Message& message) {
        Engine::Log::Info("Received a new message from: {}", message.From);
        NotificationReceived(message);
    }));
    // Failures are reported here, so the chain ends without the facade's handling.
    Service->CheckDependencies().Then(
        [](const std::string& status) {
            if (status == Messaging::Available) {
                Engine::Log::Info("Firebase is ready");
            } else {
                Engine::Log::Error("Could not resolve all Firebase dependencies: {}", status);
            }
        },
        [](const Engine::Failure& failure) {
            Engine::Log::Error("Could not resolve all Firebase dependencies: {}", failure.Message());
        });
    Service->Start();
}

void Notifications::OnTeardown() {
    connections.clear();
    QxSingletonManuallyCreated::OnTeardown();
}

void Notifications::OnToken(const std::string& token) {
    Token = token;
    Engine::Log::Info("Received Registration Token: ");
    TryInitalSetup(token);
}

Engine::Routine Notifications::InitialSetup() {
    while (!TApi::Session || TApi::Session->Me.Id.empty()) {
        co_yield Engine::NextFrame{};
    }
    const std::string userId = TApi::Session->Me.Id;
    if (Engine::Preferences::GetString(SetupDoneKey) != userId) {
        SubscribeFirstTime(userId);
    }
}

void Notifications::SubscribeFirstTime(const std::string& userId) const {
    // A rejection goes to the facade's handling, and the next token tries again.
    Subscribe().Done([userId] {
        Engine::Preferences::SetString(SetupDoneKey, userId);
        Engine::Preferences::Save();
    });
}
