/*
 * Loads the registered developer scenes by name, runs them frame by frame and checks what they
 * log. Scenes that finish are run until their EndWhenDone component reports the end, and their
 * lines are then taken from the log. The promise and tracking scenes go on running, so those tests
 * advance a fixed number of frames instead. The random seed and the frame-driven clock make the
 * runs repeatable, and the data goes into a folder made for the fixture.
 */
#include "devtools/DeveloperScenes.h"

#include "app/backends/Backends.h"
#include "backend/TApi.h"
#include "config/Settings.h"
#include "devtools/EndWhenDone.h"
#include "devtools/QxTest.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "kit/QxRandomHelper.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <mutex>

using Engine::LogType;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::SizeIs;
using testing::StartsWith;

namespace {

// Holds the folder as a base class rather than a member. Bases are built in the order listed, so
// the folder exists before EngineTest is given its path, and it is removed only after EngineTest
// has been torn down.
struct DataFolder {
    TempFolder Folder;
};

/// The scenes as the program loads them, on a clock that moves only with the frames, their data in a fresh folder.
class DeveloperScenesTest : DataFolder, public EngineTest {
protected:
    DeveloperScenesTest() : EngineTest({.PersistentDataPath = Folder.Path}) {
        QxRandomHelper::Seed(3);
        DeveloperScenes::Register();
    }

    // The backend may have been started by the test or by its scene, or not at all, so this asks
    // first. The body runs before the bases are destroyed, so the data folder is still there
    // during the shutdown.
    ~DeveloperScenesTest() override {
        if (TApi::IsInitialised()) {
            TApi::Shutdown();
        }
    }

    /// Loads the scene and runs it until it ends the program, as it must. Its log lines, and how it ended.
    std::vector<std::string> RunToEnd(const std::string& scene) {
        Engine::Scene::Load(scene);
        const bool hasEnded = FramesUntil([] {
            const Engine::Ref<EndWhenDone> end = Engine::Scene::Find<EndWhenDone>();
            return end && end->HasEnded;
        });
        // A scene that does not end fails the test without stopping it, so the caller still
        // compares the lines logged so far.
        EXPECT_TRUE(hasEnded) << scene << " did not end";
        return log.Take(LogType::Log);
    }
};

// The expected log of the kit's queue test: eight fixed lines, the numbers 1 to 38, then DONE,
// which makes 47 lines.
std::vector<std::string> QueueCheck() {
    std::vector<std::string> lines{"20", "0", "20", "0", "20", "0", "19", "LOOP"};
    for (int i = 1; i <= 38; ++i) {
        lines.push_back(std::to_string(i));
    }
    lines.emplace_back("DONE");
    return lines;
}

} // namespace

TEST_F(DeveloperScenesTest, TheSelfTestsEndOnceTheyHaveLogged) {
    EXPECT_THAT(RunToEnd("kit-test"), ElementsAreArray(QueueCheck()));
    EXPECT_THAT(RunToEnd("bag-test"), AllOf(SizeIs(13), Contains("--------- Bag Test ---------")));
    // The count is a heading, six boards, a rule, 2001 picks, a rule, six boards and a rule: 1 + 6
    // + 1 + 2001 + 1 + 6 + 1 = 2017.
    EXPECT_THAT(RunToEnd("map-selector-test"), AllOf(SizeIs(2017), Contains("--------- Map Selector Test ---------")));
    // The step that hands on a promise that never settles holds up what follows it, but not the other branch.
    EXPECT_THAT(RunToEnd("promise-chain-test"), ElementsAre("1", "2", "ok"));
    EXPECT_THAT(RunToEnd("hand-made-board-test"),
                ElementsAre(AllOf(HasSubstr(R"("size":{"x":5,"y":5})"),
                                  HasSubstr(R"({"type":"FinishPlayer1","pos":{"x":3,"y":3})"))));
    EXPECT_THAT(RunToEnd("tovaro-example"), testing::IsEmpty());
    EXPECT_THAT(RunToEnd("compression-test"), testing::IsEmpty());
}

TEST_F(DeveloperScenesTest, TheSimulatorLogsTheRankingTheMatchesAndTheStatistics) {
    const std::vector<std::string> lines = RunToEnd("rating-simulator");
    // Two players before, five matches, the same two players after, and two lines of statistics.
    ASSERT_THAT(lines, SizeIs(2 + 5 + 2 + 2));
    EXPECT_EQ(lines[0], "Player 0: R 1500 D 350.0 W 0 G 0 O 0");
    EXPECT_EQ(lines[1], "Player 1: R 1338 D 294.0 W 0 G 0 O 0");
    for (int i = 2; i < 7; ++i) {
        EXPECT_THAT(lines[i], MatchesRegex(R"([01] vs [01] W [01] [|] [0-9]+ -> [0-9]+ [(] [0-9]+ -> [0-9]+ [)] [|] )"
                                           R"([0-9]+ -> [0-9]+ [(] [0-9]+ -> [0-9]+ [)])"));
    }
    // With two players, both take part in all five matches, so G is exactly 5 while W may be
    // anything from 0 to 5.
    EXPECT_THAT(lines[7], MatchesRegex(R"(Player 0: R [0-9]+ D [0-9]+[.][0-9] W [0-5] G 5 O [0-9]+)"));
    EXPECT_THAT(lines[9], StartsWith("Ratings delta: [MinMaxAvg: Min="));
    EXPECT_THAT(lines[10], StartsWith("Seconds waited: [MinMaxAvg: Min="));
}

TEST_F(DeveloperScenesTest, TheArenaPlaysItsMatchesAndTalliesThem) {
    const std::vector<std::string> lines = RunToEnd("arena");
    const auto heading = std::ranges::find(lines, "########## RESULTS ##########");
    // Must stop the test here, because the loop below starts one past the heading and would run
    // beyond the end without it.
    ASSERT_NE(heading, lines.end());
    // Matches start until a dozen have ended, so the last few may start beside those still under way.
    const auto started =
        std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("### NEW GAME "); });
    EXPECT_GE(started, 12);
    int tallied = 0;
    for (auto line = heading + 1; line != lines.end(); ++line) {
        // The tally is the number after the last ": " in the line. Searching from the back keeps a
        // colon earlier in the line from being taken for it.
        tallied += std::stoi(line->substr(line->rfind(": ") + 2));
    }
    // A match that logs NULL TURN counts as started but is not tallied. With 14 started and one
    // such error, the tallies must add up to 13.
    EXPECT_EQ(tallied, started - std::ranges::count(log.Take(LogType::Error), "NULL TURN"));
}

TEST_F(DeveloperScenesTest, TheBackendSceneLogsInListsAndEndsWithDoneEvenWhenTheLoginFails) {
    const std::vector<std::string> lines = RunToEnd("backend-test");
    EXPECT_THAT(lines, ElementsAre("stored session: ", StartsWith("logged in: [Session "), "games: 1",
                                   HasSubstr("Name=Vorn"), "Done!"));

    // Changes a copy of the current settings, so only the login differs from the run above.
    Settings stranger = *Settings::Current();
    stranger.Developer.BackendTest = {.Name = "nobody", .Password = "nothing"};
    const Engine::Connection settings = Settings::Use(stranger);
    // The failed login leaves out the session and the games, but the closing line still comes,
    // which is what lets the scene end.
    EXPECT_THAT(RunToEnd("backend-test"), ElementsAre(StartsWith("stored session: "), "Done!"));
    EXPECT_THAT(log.Take(LogType::Exception), Contains("invalid login"));
}

TEST_F(DeveloperScenesTest, ThePromiseSceneLogsItsStepsInOrderAndThenThePendingCountEveryFrame) {
    Engine::Scene::Load("promise-test");
    Frame();
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre("P11", "P2", "5"));
    // One line a frame, all of them counts: the first step of the chain has not finished after 59
    // frames in total.
    Frames(58);
    EXPECT_THAT(log.Take(LogType::Log), AllOf(SizeIs(58), Contains("5"), testing::Not(Contains("P12"))));
    Frames(2);
    std::vector<std::string> lines = log.Take(LogType::Log);
    // Drops the lines made up of digits alone, which are the pending counts, and leaves the steps
    // in the order they were logged.
    std::erase_if(lines,
                  [](const std::string& line) { return line.find_first_not_of("0123456789") == std::string::npos; });
    EXPECT_THAT(lines, ElementsAre("P12", "p"));
    Frame();
    // Once the chain has settled nothing is pending, but the scene keeps logging the count.
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre("0"));
    EXPECT_FALSE(Engine::Scene::Find<EndWhenDone>()) << "it runs until the program is stopped";
}

TEST_F(DeveloperScenesTest, TheTrackingSceneSendsAnEventEveryFiveSeconds) {
    TApi::Initialise("vorn", Backends::MakeLocal);
    Engine::Scene::Load("tracking-test");
    // Twelve seconds at sixty frames a second give three events, at about 0, 5 and 10 seconds.
    Frames(12 * 60);
    EXPECT_TRUE(Engine::Application().RunInBackground);
    const std::vector<std::string> lines = log.Take(LogType::Log);
    EXPECT_EQ(std::ranges::count(lines, "track"), 3);
    EXPECT_EQ(std::ranges::count(lines, "tracking disabled in DEVLOCAL"), 3) << "no tracking address is set";
}

TEST_F(DeveloperScenesTest, TheKitsTestJobLogsItsStateElevenTimesASecondApartThenSettles) {
    std::vector<std::pair<double, std::string>> lines;
    // The captured log is read back as text alone, so this hook notes the time of each line as it
    // is written.
    const Engine::Connection timed = Engine::Log::Listen(
        [&](const Engine::LogEntry& entry) { lines.emplace_back(Engine::Time::Now(), std::string(entry.Message)); });
    QxTest::TestJobManager();
    Frames(17 * 60);
    log.Take(LogType::Log);

    std::erase_if(lines, [](const auto& line) { return !line.second.starts_with("job "); });
    // Two lines for the start, eleven states and two for the finish. The eleven states span ten
    // intervals of a second.
    ASSERT_THAT(lines, SizeIs(2 + 11 + 2));
    EXPECT_EQ(lines[0].second, "job started");
    EXPECT_EQ(lines[1].second, "job run started");
    for (int i = 2; i < 13; ++i) {
        EXPECT_EQ(lines[i].second, "job state RUNNING");
        // The first state has no earlier state to be measured against.
        if (i > 2) {
            // The job manager steps a nested wait from the frame after it is yielded.
            EXPECT_NEAR(lines[i].first - lines[i - 1].first, 1.0, 3 * FrameSeconds);
        }
    }
    EXPECT_EQ(lines[13].second, "job run finished");
    EXPECT_NEAR(lines[13].first - lines[12].first, 1 + 3, 5 * FrameSeconds) << "a second's wait, then more than three";
    EXPECT_EQ(lines[14].second, "job finished");
}
