/*
 * Tests how the local database file is created, saved, recovered and shared. Several tests edit or
 * break the file and start a backend again to see what it keeps, drops or converts. Others check
 * that idle work does not rewrite the file and that queued jobs keep their order. The last one
 * lets several processes write to one folder, kills them at random moments and compares what they
 * printed as done with what the file holds.
 */
#include "LocalBackend.h"
#include "backend/TimeUtils.h"
#include "support/ChildProcess.h"

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace Tovaro;
using Engine::LogType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

namespace {

constexpr std::size_t SeedAccounts = 6;

TEST_F(LocalBackend, StartsWithTheServedTitleAndTheSeedAccountsOnce) {
    const Data first = Stored();
    // The old backend has to go first: the assignment alone would build the new one while the old
    // one still existed on the same folder.
    backend.reset();
    backend = Start();

    const Data data = Stored();
    ASSERT_THAT(data.users, SizeIs(SeedAccounts));
    EXPECT_EQ(data.users[0].id, first.users[0].id);
    EXPECT_EQ(data.users[0].name, "qmvz1");
    EXPECT_EQ(data.users[0].mail, "qmvz1@example.org");
    // The id is "u-" and a version 4 UUID, whose third group starts with 4 and whose fourth starts
    // with 8, 9, a or b.
    EXPECT_THAT(data.users[0].id,
                testing::MatchesRegex("u-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_THAT(data.games, SizeIs(1));
    EXPECT_EQ(data.game->id, Title.Id);
    EXPECT_EQ(Await(backend->LoginByName("corp6", "corp6")).Me.Name, "corp6");
}

TEST_F(LocalBackend, AJobThatChangesNothingLeavesTheFileAsItWasAndAChangeIsWritten) {
    // A save puts a new file in the old one's place.
    const auto fileNumber = [this] {
        struct stat status {};
        EXPECT_EQ(stat(DataFile().c_str(), &status), 0);
        // An inode number can be given out again once the old file is gone, so the modification
        // time is compared as well.
        return std::tuple(status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    // Lets work that is still due happen first, so that the next tick has nothing left to change.
    Tick();
    const auto before = fileNumber();
    Tick();
    Await(backend->ListGames({}));
    EXPECT_EQ(fileNumber(), before) << "periodic work and a read that change nothing";

    SignUp("mira");
    EXPECT_NE(fileNumber(), before);
    EXPECT_TRUE(
        std::ranges::any_of(Stored().users, [](const Tovaro::Local::User& user) { return user.name == "mira"; }));
}

TEST_F(LocalBackend, StartingDropsTheMatchesThatEndedADayAgo) {
    const int now = TimeUtils::UnixTimeNow();
    Data data = Stored();
    // A day has 86,400 seconds: the finished match at 86,401 is dropped and the one at 86,000
    // stays. The unfinished one stays even at 900,000.
    for (const auto& [id, finished, age] :
         {std::tuple{"old", true, 86401}, {"recent", true, 86000}, {"waiting", false, 900000}}) {
        data.running_games.push_back({.id = id, .ts_last_change = now - age, .is_finished = finished});
    }
    Store(data);
    backend.reset();
    backend = Start();

    std::vector<std::string> kept;
    for (const auto& match : Stored().running_games) {
        kept.push_back(match.id);
    }
    EXPECT_THAT(kept, testing::ElementsAre("recent", "waiting"));
}

TEST_F(LocalBackend, AnUnreadableDatabaseIsKeptAsideAndStartsAfresh) {
    SignUp("ada");
    backend.reset();
    // The text breaks off inside the list and cannot be parsed; exactly this text must turn up
    // again in the file that is put aside.
    Engine::Files::Replace(DataFile(), R"({"users": [)");
    backend = Start();

    EXPECT_THAT(log.Take(LogType::Error), ElementsAre(HasSubstr("db-local.json.unreadable-1")));
    EXPECT_EQ(Engine::Files::Read(folder.Path / "db-local.json.unreadable-1"), R"({"users": [)");
    EXPECT_TRUE(Await(backend->IsUsernameAvailable({}, "ada")));
    EXPECT_FALSE(Await(backend->IsUsernameAvailable({}, "qmvz1")));

    // Broken while running: even a job that fails leaves the fresh database behind.
    Engine::Files::Replace(DataFile(), "nonsense");
    // The account of ada went with the first broken file, so the login fails, but the new database
    // is saved all the same. The copy gets the next number, which keeps the first one from being
    // overwritten.
    EXPECT_EQ(FailureOf(backend->LoginByName("ada", "ada-secret")), "invalid login");
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre(HasSubstr("db-local.json.unreadable-2")));
    EXPECT_THAT(Stored().users, SizeIs(SeedAccounts));
}

TEST_F(LocalBackend, APlainPasswordFromAnOlderFileIsHashedAndStillLogsIn) {
    backend.reset();
    Data data = Stored();
    data.users[0].password = "plain";
    Store(data);
    // The start replaces the plain text by its hash. The old password must go on working, while
    // the hash itself must not pass as a password.
    backend = Start();

    const std::string hash = Stored().users[0].password;
    EXPECT_THAT(hash, StartsWith("$argon2id$"));
    EXPECT_EQ(Await(backend->LoginByName("qmvz1", "plain")).Me.Name, "qmvz1");
    EXPECT_EQ(FailureOf(backend->LoginByName("qmvz1", hash)), "invalid login");
    EXPECT_EQ(backend->GetError()->Text, "invalid login");
}

TEST_F(LocalBackend, AResetFallsBetweenTheJobsQueuedAroundIt) {
    // Nothing waits for these two jobs. Awaiting bob's sign-up is enough, since jobs run in the
    // order of their queueing: ada is added, the reset wipes her, and bob joins the seed accounts.
    backend->Signup("ada", "secret", "ada@example.org").Done();
    backend->Reset().Done();
    Await(backend->Signup("bob", "secret", "bob@example.org"));

    EXPECT_TRUE(Await(backend->IsUsernameAvailable({}, "ada")));
    EXPECT_FALSE(Await(backend->IsUsernameAvailable({}, "bob")));
    EXPECT_THAT(Stored().users, SizeIs(SeedAccounts + 1));
}

/// What one writer was answered as done, from the lines that it printed before it ended.
struct Answered {
    std::set<std::string> SignedUp;
    std::set<std::string> Chat;
    std::map<std::string, int> TurnsByMatch;

    void Take(const std::string& output) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // A successful getline meets the end of the text only if the last line has no newline.
            // Of "signup a", a newline and "chat b", only the sign-up is taken.
            if (lines.eof()) {
                break; // cut off by the kill
            }
            // Only the first space divides the line, so the part after it may contain spaces.
            const std::size_t space = line.find(' ');
            const std::string kind = line.substr(0, space);
            const std::string what = line.substr(space + 1);
            if (kind == "signup") {
                SignedUp.insert(what);
            } else if (kind == "chat") {
                Chat.insert(what);
            } else {
                ASSERT_EQ(kind, "turn") << line;
                ++TurnsByMatch[what];
            }
        }
    }
};

/// The seconds that the writers run for; longer runs take VORN_STORE_SECONDS.
double WritingSeconds() {
    const char* seconds = std::getenv("VORN_STORE_SECONDS");
    return seconds ? std::stod(seconds) : 3;
}

TEST_F(LocalBackend, WritersOnOneFolderKilledAtAnyMomentLoseNothingTheyWereAnswered) {
    // From here until the restart, only the child processes work on the folder.
    backend.reset();
    constexpr int Writers = 3;
    const auto start = [&] {
        return std::make_unique<ChildProcess>(VORN_LOCAL_WRITER, std::vector{folder.Path.string()}, folder.Path);
    };
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int i = 0; i < Writers; ++i) {
        writers.push_back(start());
    }
    Answered answered;
    int kills = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(WritingSeconds());
    while (std::chrono::steady_clock::now() < end) {
        // Real time, since a kill has to land anywhere in a job, the writing of the file included.
        std::this_thread::sleep_for(std::chrono::microseconds(Engine::Random::Range(0, 300'000)));
        // A reference to the slot, so the process started below takes the victim's place and three
        // writers keep running.
        std::unique_ptr<ChildProcess>& victim = writers[Engine::Random::Range(0, Writers - 1)];
        victim->Signal(SIGKILL);
        const ChildProcess::Ending ending = victim->Wait();
        // 128 + 9 = 137 tells of a death by the signal; another status would mean that the writer
        // had ended by itself before.
        EXPECT_EQ(ending.Status, 128 + SIGKILL) << ending.Output;
        answered.Take(ending.Output);
        ++kills;
        victim = start();
    }
    for (std::unique_ptr<ChildProcess>& writer : writers) {
        // These last writers do not count as kills, but what they were answered has to be kept
        // too.
        writer->Signal(SIGKILL);
        answered.Take(writer->Wait().Output);
    }

    backend = Start();
    const Data data = Stored();
    std::set<std::string> names;
    std::ranges::transform(data.users, std::inserter(names, names.end()), &Local::User::name);
    std::set<std::string> lines;
    std::ranges::transform(data.chat_messages, std::inserter(lines, lines.end()), &Local::ChatMessage::text);
    std::size_t turns = 0;
    for (const auto& [matchId, count] : answered.TurnsByMatch) {
        const auto match = std::ranges::find(data.running_games, matchId, &Local::RunningGame::id);
        ASSERT_NE(match, data.running_games.end()) << matchId;
        // The writers do not report the bots' turns, so those are left out. The count may exceed
        // the printed one, because a kill can fall between the save and the print: 6 stored for 5
        // printed is fine.
        const auto byPlayers = std::ranges::count_if(match->turns, [&](const Local::Turn& turn) {
            return !std::ranges::find(data.users, turn.user_id, &Local::User::id)->IsBot();
        });
        EXPECT_GE(byPlayers, count) << matchId;
        turns += count;
    }
    std::vector<std::string> lost;
    // The difference needs sorted input, which the sets provide. It is taken in one direction
    // only, since an entry that was saved but never answered is no loss.
    std::ranges::set_difference(answered.SignedUp, names, std::back_inserter(lost));
    std::ranges::set_difference(answered.Chat, lines, std::back_inserter(lost));
    EXPECT_THAT(lost, IsEmpty());
    // A writer killed while saving must leave neither a temporary file nor a database put aside as
    // unreadable.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path)) {
        beside.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(beside, testing::UnorderedElementsAre("db-local.json", "db-local.json.lock"));
    EXPECT_THAT(log.Take(LogType::Error), IsEmpty());
    std::cout << kills << " kills; answered and kept: " << answered.SignedUp.size() << " sign-ups, " << turns
              << " turns, " << answered.Chat.size() << " chat lines\n";
    // With hardly any answers the checks above would pass for want of something to compare, so
    // sign-ups must outnumber the kills.
    EXPECT_GT(answered.SignedUp.size(), kills) << "the writers hardly wrote";
}

} // namespace
