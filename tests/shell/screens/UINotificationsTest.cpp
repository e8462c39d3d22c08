/*
 * Drives the notification switch through a real button while the backend's answers stay under the
 * test's control. The mock hands out two promises owned by the fixture, `asking` for the current
 * state and `setting` for a change, and a test settles them when it wants a request to end.
 * Requests and tracking events are written into the fixture's vectors, so each test compares what
 * was sent with what the button and caption show. The constructor has already shown the switch
 * while signed in, so one question is pending when a test body begins.
 */
#include "shell/screens/UINotifications.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "shell/services/Notifications.h"
#include "support/InterfaceTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

// Reports itself available but emits no token, so the Notifications component makes no
// subscription of its own and `requests` holds just what the switch asked for.
class QuietMessaging : public Messaging {
public:
    Engine::Promise<std::string> CheckDependencies() override {
        return Engine::Promise<std::string>::Resolved(Available);
    }
    void Start() override {}
};

class Tracked : public Tovaro::IBackendTracking {
public:
    void Track(const std::string&, const std::string& eventId, const std::string&, int) override {
        Events->push_back(eventId);
    }
    void Track(const std::string&, const std::string&, const std::string& eventId, const std::string&, int) override {
        Events->push_back(eventId);
    }
    // Not owned. Both Track overloads write through it unchecked, so it has to be set before the
    // first event is tracked.
    std::vector<std::string>* Events;
};

/// The switch on a real button, with every request held until the test settles it.
class UINotificationsTest : public InterfaceTest {
protected:
    UINotificationsTest() {
        // The callbacks capture the fixture, so the destructor shuts TApi down before the members
        // they write to are gone.
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto backend = std::make_unique<testing::NiceMock<MockBackend>>(game);
            ON_CALL(*backend, IsSubscribed).WillByDefault([this](Tovaro::SessionArg, const std::string&) {
                ++asks;
                // The returned promise shares its state with the member: settling `asking` later
                // reaches the component that already holds the copy.
                return asking;
            });
            ON_CALL(*backend, SetSubscribed).WillByDefault([this](Tovaro::SessionArg, const std::string&, bool on) {
                requests.push_back(on);
                return setting;
            });
            auto tracking = std::make_unique<Tracked>();
            tracking->Events = &events;
            return TApi::Backends{.Main = std::move(backend), .Tracking = std::move(tracking)};
        });
        // Has to be set before the switch is shown, because without a session it does not ask.
        TApi::Session = Tovaro::Session{.Id = "s", .Me = {.Id = "ada"}};
        Spawn<Notifications>()->Service = std::make_shared<QuietMessaging>();
        // Wired while off, as a scene is, so that it first asks once it is shown.
        Engine::SceneObject& object = AddRect(canvas->Object(), "Notifications", {200, 48}).Object();
        object.SetActive(false);
        button = object.AddComponent<Engine::Button>();
        toggle = object.AddComponent<UINotifications>();
        toggle->Button = button;
        toggle->Text = AddRect(object, "Label", {200, 48}).Object().AddComponent<Engine::Label>();
        toggle->Text->Text = "notifications";
        toggle->TextEnable = "on?";
        toggle->TextDisable = "off?";
        button->Bind([this] { toggle->Toggle(); });
        object.SetActive(true);
        Frame();
    }
    ~UINotificationsTest() override { TApi::Shutdown(); }

    std::string Caption() const { return toggle->Text->Text; }

    Engine::Promise<bool> asking;
    Engine::Promise<> setting;
    int asks = 0;
    std::vector<bool> requests;
    std::vector<std::string> events;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<UINotifications> toggle;
};

TEST_F(UINotificationsTest, ShowsTheStateAndSwitchesItOncePerPress) {
    EXPECT_FALSE(button->Interactable) << "while it asks";
    asking.Resolve(false);
    // The caption names what a press would do and not the present state: unsubscribed shows "on?".
    EXPECT_EQ(Caption(), "on?");
    EXPECT_TRUE(button->Interactable);

    button->Click();
    button->Click();
    // Calls the component directly, past the button's Interactable flag, so the component itself
    // must also ignore a press during a request.
    toggle->Toggle();
    EXPECT_THAT(requests, ElementsAre(true)) << "only the first press counts while the request runs";
    EXPECT_THAT(events, ElementsAre("notifications_on"));
    setting.Resolve();
    EXPECT_EQ(Caption(), "off?");
    EXPECT_TRUE(toggle->isSubscribed);
    EXPECT_TRUE(button->Interactable);

    // The old promise is already resolved; with it the second request would end at once instead of
    // staying open.
    setting = Engine::Promise<>();
    button->Click();
    EXPECT_THAT(requests, ElementsAre(true, false));
    EXPECT_THAT(events, ElementsAre("notifications_on", "notifications_off"));
}

TEST_F(UINotificationsTest, AsksNothingWithoutASession) {
    asking.Resolve(true);
    TApi::Session.reset();
    // Hiding and showing is what makes the switch ask again, so a second question would raise
    // `asks` to 2 here.
    toggle->Object().SetActive(false);
    toggle->Object().SetActive(true);
    button->Click();
    EXPECT_TRUE(button->Interactable);
    EXPECT_EQ(asks, 1) << "only while signed in";
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(UINotificationsTest, AFailedRequestLeavesTheStateAndFreesTheButton) {
    asking.Reject(std::runtime_error("offline"));
    // With the state unknown the caption keeps the text it had in the scene, neither "on?" nor
    // "off?".
    EXPECT_EQ(Caption(), "notifications");
    EXPECT_TRUE(button->Interactable);

    button->Click();
    setting.Reject(std::runtime_error("offline"));
    EXPECT_EQ(Caption(), "notifications");
    EXPECT_FALSE(toggle->isSubscribed);
    EXPECT_TRUE(button->Interactable);
    // One exception for the rejected question and one for the rejected change.
    EXPECT_THAT(log.Take(Engine::LogType::Exception), testing::SizeIs(2));
}

} // namespace
