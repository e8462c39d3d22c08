/*
 * Runs the event tracking against a local scripted HTTP listener and checks which requests arrive
 * there, in which order, and what stays queued. Track puts an event into the sendQueue of a sender
 * component on its own scene object, and only passing frames move the queue on. A test therefore
 * tracks events first and then lets frames run until the listener has seen enough requests. The
 * last test covers the tracking that writes a log line instead of sending.
 */
#include "backend/BackendTracking.h"

#include "backend/Factory.h"
#include "backend/TApi.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"

#include <gmock/gmock.h>

using Engine::LogType;
using testing::ElementsAre;
using Tovaro::BackendTracking;

namespace {

class BackendTrackingTest : public EngineTest {
protected:
    // The session is static and one test sets it, so without the reset its user would become the
    // player id of events in later tests.
    ~BackendTrackingTest() override { TApi::Session.reset(); }

    /// The bodies received so far, by their event ids.
    std::vector<std::string> EventsReceived() const {
        std::vector<std::string> events;
        for (const ScriptedListener::Request& request : listener.Requests()) {
            // The searched key is 11 characters long, so start lands on the first character of the
            // id: in {"EventId":"a" the key is found at 1 and the id begins at 12. The body must
            // contain the key, and the id no escaped quote.
            const auto start = request.Body.find("\"EventId\":\"") + 11;
            events.push_back(request.Body.substr(start, request.Body.find('"', start) - start));
        }
        return events;
    }

    // Counts requests that arrived, answered or not, so an event that is sent twice counts twice.
    bool FramesUntilReceived(std::size_t count) {
        return FramesUntil([&] { return listener.Requests().size() >= count; });
    }

    // The tests call this only after a Track, since it is an event that brings the sender into the
    // scene.
    static Engine::Ref<BackendTracking::BackendTrackingSender> Sender() {
        return Engine::Scene::Find<BackendTracking::BackendTrackingSender>();
    }

    // Must stay declared before tracking, whose initialiser asks it for its address.
    ScriptedListener listener;
    BackendTracking tracking{{.Id = "game", .Name = "Vorn"}, listener.Url() + "/v1"};
};

} // namespace

TEST_F(BackendTrackingTest, AnEventIsOnePutOfItsJson) {
    for (int i = 0; i < 3; ++i) {
        listener.Reply(200, "OK");
    }
    tracking.Track("p1", "m01", "move", "m1", 12);
    tracking.Track("none", "nudge", "m2", 13);
    // No frame passes between the calls around this line, yet the second body says unknown and the
    // third u1. The player id is thus taken when Track is called, not when the event is sent.
    TApi::Session = Tovaro::Session{.Id = "s", .Me = {.Id = "u1", .Name = "ann"}};
    tracking.Track("none", "ranked_on", "none", 14);
    ASSERT_TRUE(FramesUntilReceived(3));

    const std::vector<ScriptedListener::Request> requests = listener.Requests();
    EXPECT_EQ(requests[0].Line, "PUT /v1 HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    // The clock of the test starts on the first day of 2024.
    EXPECT_EQ(requests[0].Body, R"({"EventId":"move","GameId":"game","MapId":"m01","PlayerId":"p1",)"
                                R"("RunningGameId":"m1","Timestamp":1704067200,"VersionNr":12})");
    EXPECT_THAT(requests[1].Body, testing::HasSubstr(R"("PlayerId":"unknown")"));
    EXPECT_THAT(requests[2].Body, testing::HasSubstr(R"("PlayerId":"u1")"));

    // The object has to outlive scene changes, or events still queued would be lost with the scene
    // in which they were tracked.
    const Engine::SceneObject& object = Sender()->Object();
    EXPECT_EQ(object.Name, "BackendTrackingSender");
    EXPECT_TRUE(object.SurvivesSceneChanges);
    EXPECT_EQ(object.Flags, Engine::HideFlags::DontSave);
}

TEST_F(BackendTrackingTest, AnEventThatTheNetworkLostIsSentAgainAfterThoseQueuedBeforeIt) {
    // The hang-up meets the first request, so a goes to the end of the queue, behind b and c. That
    // makes four requests for three events, and the three replies serve b, c and the second a.
    listener.HangUp();
    for (int i = 0; i < 3; ++i) {
        listener.Reply(200, "OK");
    }
    for (const char* event : {"a", "b", "c"}) {
        tracking.Track("p1", "m01", event, "m1", 1);
    }
    ASSERT_TRUE(FramesUntilReceived(4));
    EXPECT_THAT(EventsReceived(), ElementsAre("a", "b", "c", "a"));
}

TEST_F(BackendTrackingTest, AnEventThatTheServiceRefusedIsDropped) {
    listener.Reply(500, "Internal Server Error");
    listener.Reply(200, "OK");
    tracking.Track("p1", "m01", "a", "m1", 1);
    tracking.Track("p1", "m01", "b", "m1", 1);
    ASSERT_TRUE(FramesUntilReceived(2));
    // An answer, even a 500, settles the event. The extra frames give a wrongly repeated request
    // time to show up.
    Frames(120);
    EXPECT_THAT(EventsReceived(), ElementsAre("a", "b"));
    EXPECT_THAT(Sender()->sendQueue, testing::IsEmpty());
}

TEST_F(BackendTrackingTest, NothingIsSentWhileTheDeviceIsOffline) {
    listener.Reply(200, "OK");
    listener.Reply(200, "OK");
    Engine::Application().IsInternetReachable = false;
    tracking.Track("p1", "m01", "a", "m1", 1);
    Frames(120);
    tracking.Track("p1", "m01", "b", "m1", 1);
    Frames(120);
    EXPECT_THAT(listener.Requests(), testing::IsEmpty());

    Engine::Application().IsInternetReachable = true;
    ASSERT_TRUE(FramesUntilReceived(2));
    EXPECT_THAT(EventsReceived(), ElementsAre("a", "b"));
}

TEST_F(BackendTrackingTest, AnEmptyQueueIsLookedAtAgainHalfASecondAndAFrameLater) {
    listener.Reply(200, "OK");
    tracking.Track("p1", "m01", "a", "m1", 1);
    // Emptied before the sender's first look, so that the next frame finds nothing to send and the
    // half second begins.
    Sender()->sendQueue.clear();
    Frame();
    // Queued during the wait, which it does not cut short: after 0.25 and 0.5 seconds b is still
    // there, and only the frame after that takes it.
    tracking.Track("p1", "m01", "b", "m1", 1);

    Frame(0.25);
    EXPECT_EQ(Sender()->sendQueue.size(), 1);
    Frame(0.25);
    EXPECT_EQ(Sender()->sendQueue.size(), 1) << "the half second is over, but a frame is still to come";
    Frame(0.01);
    EXPECT_THAT(Sender()->sendQueue, testing::IsEmpty());
}

TEST_F(BackendTrackingTest, ANewSenderStartsWithTheNextEventOnceTheOldOneIsGone) {
    // Being offline keeps events in the queue, where the test can look at them. The queue that
    // holds b alone shows that a went away with the old sender.
    Engine::Application().IsInternetReachable = false;
    tracking.Track("p1", "m01", "a", "m1", 1);
    Engine::Destroy(Sender()->Object());
    Frame();
    tracking.Track("p1", "m01", "b", "m1", 1);
    ASSERT_EQ(Sender()->sendQueue.size(), 1);
    EXPECT_EQ(Sender()->sendQueue.front().EventId, "b");
}

using DisabledTracking = EngineTest;

TEST_F(DisabledTracking, IsWhatAnEmptyAddressGivesAndOnlyLogsEachEvent) {
    const auto tracking = Factory::BootstrapTracking({.Id = "game", .Name = "Vorn"}, {.TRACK_URL = ""});
    // Both overloads are called, since each has to end in the same log line.
    tracking->Track("m01", "move", "m1", 1);
    tracking->Track("p1", "m01", "move", "m1", 1);
    Frame();
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre("tracking disabled in DEVLOCAL", "tracking disabled in DEVLOCAL"));
    EXPECT_FALSE(Engine::Scene::Find<BackendTracking::BackendTrackingSender>());
}
