/*
 * Runs the Notifications component between a messaging service whose events the tests emit and a
 * backend that records what it is asked. A token emitted by the service waits until somebody is
 * signed in, then goes to SetSubscribed, and once that succeeds the user's id is saved under
 * "notification_setup_done". That preference is what prevents a second subscription for the same
 * user, so the tests check it together with the recorded calls. The remaining tests cover direct
 * calls, incoming messages and a service that reports a problem.
 */
#include "shell/services/Notifications.h"

#include "backend/TApi.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"
#include "support/EngineTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

/// A service whose events the test raises.
class FakeMessaging : public Messaging {
public:
    // Anything other than Available is reported as an error. Set it before Place(), since the
    // component asks when it starts.
    std::string Status = Available;

    Engine::Promise<std::string> CheckDependencies() override { return Engine::Promise<std::string>::Resolved(Status); }
    void Start() override {}
};

class NoTracking : public Tovaro::IBackendTracking {
public:
    void Track(const std::string&, const std::string&, const std::string&, int) override {}
    void Track(const std::string&, const std::string&, const std::string&, const std::string&, int) override {}
};

/// The component on a backend that keeps every subscription asked of it, and settles it as `Refuse` says.
class NotificationsTest : public EngineTest {
protected:
    NotificationsTest() {
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto backend = std::make_unique<testing::NiceMock<MockBackend>>(game);
            ON_CALL(*backend, SetSubscribed)
                .WillByDefault([this](Tovaro::SessionArg, const std::string& token, bool on) {
                    // Recorded before the answer is chosen, so refused requests are in the list
                    // too.
                    subscriptions.emplace_back(token, on);
                    // Read at the time of each request, so a test can change `Refuse` between two
                    // tokens.
                    return Refuse ? Engine::Promise<>::Rejected(std::runtime_error("no"))
                                  : Engine::Promise<>::Resolved();
                });
            ON_CALL(*backend, IsSubscribed).WillByDefault([this](Tovaro::SessionArg, const std::string& token) {
                asked.push_back(token);
                return Engine::Promise<bool>::Resolved(true);
            });
            return TApi::Backends{.Main = std::move(backend), .Tracking = std::make_unique<NoTracking>()};
        });
        Place();
    }
    ~NotificationsTest() override { TApi::Shutdown(); }

    /// As a scene does, with the service handed in.
    void Place() {
        notifications = Spawn<Notifications>();
        // Handed over before the frame in which the component starts and looks at its service.
        notifications->Service = service;
        Frame();
    }

    static void SignIn(const std::string& userId) {
        // The session id differs from the user id, "s-ada" against "ada", so the saved preference
        // shows which of the two was used.
        TApi::Session = Tovaro::Session{.Id = "s-" + userId, .Me = {.Id = userId}};
    }

    void Token(const std::string& token) {
        service->TokenReceived.Emit(token);
        // The steps that follow a token are spread over frames; without these a test would look
        // before the subscription was made.
        Frames(3);
    }

    // Kept by the fixture as well as by the component, so a component placed later listens to the
    // same service.
    std::shared_ptr<FakeMessaging> service = std::make_shared<FakeMessaging>();
    Engine::Ref<Notifications> notifications;
    std::vector<std::pair<std::string, bool>> subscriptions;
    std::vector<std::string> asked;
    bool Refuse = false;
};

TEST_F(NotificationsTest, SubscribesEachUserOncePerDeviceOnceSignedIn) {
    Token("t1");
    EXPECT_THAT(subscriptions, IsEmpty()) << "nobody is signed in yet";

    SignIn("ada");
    Frames(2);
    // No new token was emitted after the sign-in: the component held on to "t1" and used it now.
    EXPECT_THAT(subscriptions, ElementsAre(Pair("t1", true)));
    EXPECT_EQ(Engine::Preferences::GetString("notification_setup_done"), "ada");

    // A new token, and the game started again with the same user: nothing more.
    Token("t2");
    Engine::Destroy(&notifications->Object());
    // Lets the removal take effect before another component is placed on the same service.
    Frame();
    Place();
    Token("t2");
    EXPECT_THAT(subscriptions, ElementsAre(Pair("t1", true)));

    SignIn("bob");
    Token("t2");
    Token("t3");
    // The preference still said "ada" when "t2" came, so bob was subscribed. By "t3" it said
    // "bob", and nothing more was sent.
    EXPECT_THAT(subscriptions, ElementsAre(Pair("t1", true), Pair("t2", true)));
    EXPECT_EQ(Engine::Preferences::GetString("notification_setup_done"), "bob");
}

TEST_F(NotificationsTest, ARefusedSubscriptionIsTriedAgainWithTheNextToken) {
    SignIn("ada");
    Refuse = true;
    Token("t1");
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(testing::HasSubstr("no")));
    // The id is saved after success and not when the request is sent; otherwise the next token
    // would be skipped.
    EXPECT_FALSE(Engine::Preferences::HasKey("notification_setup_done"));

    Refuse = false;
    Token("t1");
    // The first entry is the refused attempt, the second the one that succeeded.
    EXPECT_THAT(subscriptions, ElementsAre(Pair("t1", true), Pair("t1", true)));
    EXPECT_EQ(Engine::Preferences::GetString("notification_setup_done"), "ada");
}

TEST_F(NotificationsTest, CallsCarryTheTokenUnknownUntilOneArrives) {
    SignIn("ada");
    Await(notifications->Subscribe());
    Await(notifications->UnSubscribe());
    EXPECT_TRUE(Await(notifications->IsSubscribed()));
    EXPECT_THAT(subscriptions, ElementsAre(Pair("unknown", true), Pair("unknown", false)));
    EXPECT_THAT(asked, ElementsAre("unknown"));

    Token("t1");
    EXPECT_EQ(notifications->Token, "t1");
    // Contains compares whole lines with this string, so the logged line has to end after the
    // colon, without the token.
    EXPECT_THAT(log.Take(Engine::LogType::Log), testing::Contains("Received Registration Token: "));
}

TEST_F(NotificationsTest, BroadcastsEveryIncomingMessage) {
    std::vector<Notifications::Message> heard;
    QxMessenger::AddListener<Notifications::Message>(
        "notification", notifications, [&](const Notifications::Message& message) { heard.push_back(message); });
    // No frame runs before the check, so the broadcast has to happen within Emit.
    service->MessageReceived.Emit({.From = "bob", .Data = R"({"running_game_id":"m1"})", .Code = 1});
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].payload.From, "bob");
    EXPECT_EQ(heard[0].payload.Data, R"({"running_game_id":"m1"})");
    EXPECT_THAT(log.Take(Engine::LogType::Log), testing::Contains("Received a new message from: bob"));
}

TEST_F(NotificationsTest, ReportsAServiceThatIsNotReady) {
    // Comes from the component that the constructor placed with an available service.
    EXPECT_THAT(log.Take(Engine::LogType::Log), testing::Contains("Firebase is ready"));
    // Place() hands over whatever `service` points to, so the replacement and its status have to
    // be ready first.
    service = std::make_shared<FakeMessaging>();
    service->Status = "missing";
    Engine::Destroy(&notifications->Object());
    Frame();
    Place();
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre("Could not resolve all Firebase dependencies: missing"));
}

} // namespace
