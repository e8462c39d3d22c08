/*
 * Follows log lines from the engine's log through the queue of the Log component to an HTTP
 * service, played here by a listener on the loopback address. Tests of the queue set a long
 * SleepTime, so that entries stay in `logs` and can be examined; tests of the upload run frames
 * until the requests or the `Sent` counter show that the work is done. The level, the editor flag
 * and the session decide whether a line is queued and under which account. The last test is about
 * TrackOnActivate and sets up its own tracking backend.
 */
#include "shell/services/RemoteLog.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "shell/services/TrackOnActivate.h"
#include "support/EngineTest.h"
#include "support/MockBackend.h"
#include "support/ScriptedListener.h"

#include <gmock/gmock.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// The component with the log service on a loopback listener that accepts everything.
class RemoteLogTest : public EngineTest {
protected:
    RemoteLogTest() {
        Settings settings = Settings::Load();
        settings.RemoteLogUrl = service.Url() + "/";
        useSettings = Settings::Use(settings);
        // More replies than the three that the upload test uses up.
        for (int reply = 0; reply < 8; ++reply) {
            service.Reply(200, "OK");
        }
    }

    /// Seconds of game time since the test began.
    double Now() const { return std::chrono::duration<double>(clock->Elapsed()).count(); }

    ScriptedListener service;
    // Declared after `service`, so it is destroyed first, while the listener still exists.
    Engine::Connection useSettings;
};

TEST_F(RemoteLogTest, QueuesTheChosenLevelsWithTheirTextCut) {
    // Lines logged in the editor are skipped by default, so the flag is cleared before anything is
    // logged.
    Engine::Application().IsEditor = false;
    const Engine::Ref<Log> remote = Spawn<Log>();
    remote->SleepTime = 1000;
    Frame();
    Engine::Log::Info("hello");
    // 170 letters and the separator make 174 units, so the cut at 200 falls inside the origin and
    // leaves the letters whole.
    Engine::Log::Warning("{}", std::string(170, 'w'));
    // The leading character takes four bytes in UTF-8 but two UTF-16 units, and it must come
    // through undivided.
    Engine::Log::Error("{}", "\xF0\x9F\x98\x80" + std::string(150, 'e'));
    log.Take(Engine::LogType::Warning);
    log.Take(Engine::LogType::Error);

    ASSERT_EQ(remote->logs.size(), 2U) << "information is not sent";
    const Log::Entry& warning = remote->logs[0];
    EXPECT_EQ(warning.Level, "warn");
    EXPECT_EQ(warning.Account, "unknown");
    // The line's origin follows the separator; the whole is cut at 200 UTF-16 units.
    EXPECT_THAT(warning.Log, testing::StartsWith(std::string(170, 'w') + " || "));
    // 200 units that were kept and the three dots.
    EXPECT_EQ(Engine::Utf8::ToUtf16(warning.Log).size(), 203U);
    EXPECT_TRUE(warning.Log.ends_with("..."));
    EXPECT_EQ(remote->logs[1].Level, "error");
    EXPECT_THAT(remote->logs[1].Log, testing::StartsWith("\xF0\x9F\x98\x80"));
    EXPECT_EQ(remote->Queued, 2);

    // Every level once the list is dropped; none while running in the editor unless asked.
    remote->LevelsToSend.reset();
    Engine::Log::Info("hello");
    Engine::Application().IsEditor = true;
    Engine::Log::Info("in the editor");
    remote->IsSendingEditorLog = true;
    Engine::Log::Info("in the editor, sent");
    // Two entries from before, "hello" and the last line; the one logged before IsSendingEditorLog
    // was set is missing.
    ASSERT_EQ(remote->logs.size(), 4U);
    EXPECT_EQ(remote->logs[2].Level, "info");
    EXPECT_THAT(remote->logs[3].Log, testing::StartsWith("in the editor, sent || "));
}

TEST_F(RemoteLogTest, CutsAt200UnitsExactly) {
    const Engine::Ref<Log> remote = Spawn<Log>();
    remote->SleepTime = 1000;
    Frame();
    // " || " and the origin make the text longer than 200; a text of 200 is kept whole.
    remote->HandleLog(std::string(196, 'a'), "", Engine::LogType::Warning);
    remote->HandleLog(std::string(197, 'a'), "", Engine::LogType::Warning);
    ASSERT_EQ(remote->logs.size(), 2U);
    // The origin is empty, so the length is exact: 196 and the four of the separator are 200, and
    // nothing is cut.
    EXPECT_EQ(remote->logs[0].Log, std::string(196, 'a') + " || ");
    // One letter more makes 201. The cut drops the separator's last space before the dots are
    // added.
    EXPECT_EQ(remote->logs[1].Log, std::string(197, 'a') + " ||...");
}

TEST_F(RemoteLogTest, UploadsOneEntryPerRequestHalfASecondApart) {
    Engine::Application().IsEditor = false;
    TApi::Session = Tovaro::Session{.Id = "s", .Me = {.Id = "ada"}};
    const Engine::Ref<Log> remote = Spawn<Log>();
    Frame();
    for (const char* text : {"one", "two", "three"}) {
        Engine::Log::Warning("{}", text);
    }
    log.Take(Engine::LogType::Warning);

    std::vector<double> sentAt;
    // At most one time is noted per frame, so requests sent together would show up as a gap far
    // below half a second. The wait also covers the queue, since a request can arrive before its
    // entry is removed.
    ASSERT_TRUE(FramesUntil([&] {
        if (service.Requests().size() > sentAt.size()) {
            sentAt.push_back(Now());
        }
        return sentAt.size() == 3 && remote->logs.empty();
    }));
    EXPECT_GE(sentAt[1] - sentAt[0], 0.5);
    EXPECT_GE(sentAt[2] - sentAt[1], 0.5);
    EXPECT_EQ(remote->Sent, 3);

    const std::vector<ScriptedListener::Request> requests = service.Requests();
    EXPECT_EQ(requests[0].Line, "POST /v2/log HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    // MatchesRegex has to match the whole body, so the order of the fields is checked too. The
    // part after the separator is the origin of the line, which is left open.
    EXPECT_THAT(requests[0].Body,
                testing::MatchesRegex(R"(\{"host":".*","level":"warn","log":"one \|\| [^"]*","timestamp":[0-9]+,)"
                                      R"("account":"ada","version":)" +
                                      std::to_string(Version::Nr) + "}"));
    EXPECT_THAT(requests[2].Body, HasSubstr("\"log\":\"three || "));
    TApi::Session.reset();
}

TEST_F(RemoteLogTest, AFailedUploadDropsItsEntry) {
    Engine::Application().IsEditor = false;
    ScriptedListener down;
    down.HangUp();
    Settings settings = Settings::Load();
    settings.RemoteLogUrl = down.Url();
    // Takes the place of the fixture's settings while it is held, so the upload goes to the
    // listener that hangs up.
    const Engine::Connection useDown = Settings::Use(settings);
    const Engine::Ref<Log> remote = Spawn<Log>();
    Frame();
    Engine::Log::Warning("lost");
    log.Take(Engine::LogType::Warning);
    // `Sent` counts a failed upload as well, which makes it usable as the sign that the attempt is
    // over.
    ASSERT_TRUE(FramesUntil([&] { return remote->Sent == 1; }));
    EXPECT_THAT(remote->logs, IsEmpty());
    // One request means that the lost entry was not tried again.
    EXPECT_EQ(down.Requests().size(), 1U);
}

class Tracked : public Tovaro::IBackendTracking {
public:
    void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
               int versionNr) override {
        // Passes through the longer overload, so both kinds of call are recorded in the same form.
        Track("", mapId, eventId, runningGameId, versionNr);
    }
    void Track(const std::string&, const std::string& mapId, const std::string& eventId,
               const std::string& runningGameId, int versionNr) override {
        Events->push_back(mapId + " " + eventId + " " + runningGameId + " " + std::to_string(versionNr));
    }
    // Not owned and used unchecked; it points to a vector local to the test, which has to outlive
    // the backend.
    std::vector<std::string>* Events;
};

TEST_F(RemoteLogTest, TrackOnActivateCountsEveryShowingButTheFirst) {
    std::vector<std::string> events;
    TApi::Initialise("game", [&](const Tovaro::Game& game) {
        auto tracking = std::make_unique<Tracked>();
        tracking->Events = &events;
        return TApi::Backends{.Main = std::make_unique<testing::NiceMock<MockBackend>>(game),
                              .Tracking = std::move(tracking)};
    });
    Engine::SceneObject& panel = Engine::Scene::Create("Panel");
    panel.AddComponent<TrackOnActivate>().eventName = "panel_shown";
    Frame();
    // Together with the showing at creation this makes three, which is the counter's final value,
    // while two events are tracked.
    for (int showing = 0; showing < 2; ++showing) {
        panel.SetActive(false);
        panel.SetActive(true);
    }
    Frame();
    EXPECT_THAT(events, ElementsAre("none panel_shown none " + std::to_string(Version::Nr),
                                    "none panel_shown none " + std::to_string(Version::Nr)));
    EXPECT_EQ(panel.GetComponent<TrackOnActivate>()->counter, 3);
    // Shut down here because the tracker points to `events`, which ends with this function.
    TApi::Shutdown();
}

} // namespace
