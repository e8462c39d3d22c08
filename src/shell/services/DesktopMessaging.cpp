#include "shell/services/DesktopMessaging.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <utility>
#include <vector>

namespace {

constexpr const char* TokenKey = "messaging.token";

/// Keeps one realtime connection to the game server open for whoever is signed in, and hands on the game's
/// notifications. Checks once a second; a new user gets a new connection, and a failed one is tried again.
class ServerListener final : public Engine::Component {
public:
    using Deliver = std::function<void(const Messaging::Message&)>;

    void Init(const Nakama::ClientConfig& server, DesktopMessaging::SessionSource source, Deliver onMessage) {
        client = Nakama::MakeClient(server);
        currentSession = std::move(source);
        deliver = std::move(onMessage);
    }

private:
    void Start() override { StartRoutine(Run()); }

    void OnTeardown() override {
        heard = {};
        socket.reset();
        closed.clear();
    }

    Engine::Routine Run() {
        for (;;) {
            const std::optional<Nakama::Session> session = currentSession();
            const std::string user = session ? session->UserId : std::string();
            if (user != listeningTo) {
                Drop();
                listeningTo = user;
            }
            if (session && !socket) {
                Open();
            }
            if (session && !socket->IsConnecting() && !socket->IsConnected()) {
                const std::shared_ptr<bool> ended = Connect(*session);
                while (!*ended) {
                    co_yield Engine::NextFrame{};
                }
            }
            co_yield Engine::WaitSeconds{1};
        }
    }

    void Open() {
        socket = client->CreateSocket();
        heard = socket->ReceivedNotification.Connect(
            [this](const Nakama::Notification& notification) { Hear(notification); });
    }

    /// Set once the attempt has ended, either way.
    std::shared_ptr<bool> Connect(const Nakama::Session& session) {
        auto ended = std::make_shared<bool>(false);
        socket->Connect(session, false, 10)
            .Then([ended] { *ended = true; },
                  [ended](const Engine::Failure& failure) {
                      *ended = true;
                      Engine::Log::Info("messaging: no connection to the game server: {}", failure.Message());
                  });
        return ended;
    }

    /// The server's own notices (friends, chat) have codes of 0 and below; the game's are above.
    void Hear(const Nakama::Notification& notification) const {
        if (notification.Code <= 0) {
            return;
        }
        deliver({.From = notification.SenderId,
                 .MessageId = notification.Id,
                 .Title = notification.Subject,
                 .Data = notification.Content,
                 .Code = notification.Code});
    }

    /// Ends the connection of the user before. The socket is kept, since its own promise may still be settling.
    void Drop() {
        if (!socket) {
            return;
        }
        heard = {};
        // A failed close matters no more: the socket is given up either way.
        socket->Close();
        closed.push_back(std::move(socket));
    }

    std::unique_ptr<Nakama::Client> client;
    DesktopMessaging::SessionSource currentSession;
    Deliver deliver;
    std::string listeningTo;
    std::unique_ptr<Nakama::Socket> socket;
    Engine::Connection heard;
    std::vector<std::unique_ptr<Nakama::Socket>> closed;
};

} // namespace

DesktopMessaging::DesktopMessaging(Nakama::ClientConfig server, SessionSource currentSession)
    : server(std::move(server)), currentSession(std::move(currentSession)) {}

DesktopMessaging::~DesktopMessaging() {
    // The listener speaks through its own client, but must not outlive the service that made it.
    if (listener) {
        Engine::DestroyNow(&listener->Object());
    }
}

Engine::Promise<std::string> DesktopMessaging::CheckDependencies() {
    return Engine::Promise<std::string>::Resolved(Available);
}

void DesktopMessaging::Start() {
    // Without a game server nobody could send to the token, and the backend inside the game refuses every
    // subscription; so there is no token to subscribe with.
    if (!server) {
        return;
    }
    Engine::MainLoop::Post([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->TokenReceived.Emit(DeviceToken());
        }
    });
    if (listener) {
        return;
    }
    Engine::SceneObject& object = Engine::Scene::Create("DesktopMessaging");
    object.Flags = Engine::HideFlags::HideAndDontSave;
    object.SurvivesSceneChanges = true;
    auto& serverListener = object.AddComponent<ServerListener>();
    serverListener.Init(*server, currentSession, [weak = weak_from_this()](const Message& message) {
        if (const auto self = weak.lock()) {
            self->MessageReceived.Emit(message);
        }
    });
    listener = serverListener;
}

std::string DesktopMessaging::DeviceToken() {
    std::string token = Engine::Preferences::GetString(TokenKey);
    if (token.empty()) {
        token = Engine::Random::Guid();
        Engine::Preferences::SetString(TokenKey, token);
        Engine::Log::Guard([] { Engine::Preferences::Save(); });
    }
    return token;
}
