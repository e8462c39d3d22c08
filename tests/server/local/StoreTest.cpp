#include "LocalBackend.h"
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <thread>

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
    backend.reset();
    backend = Start();

    const Data data = Stored();
    ASSERT_THAT(data.users, SizeIs(SeedAccounts));
    EXPECT_EQ(data.users[0].id, first.users[0].id);
    EXPECT_EQ(data.users[0].name, "qmvz1");
    EXPECT_EQ(data.users[0].mail, "qmvz1@example.org");
    EXPECT_THAT(data.users[0].id,
                testing::MatchesRegex("u-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_THAT(data.games, SizeIs(1));
    EXPECT_EQ(data.game->id, Title.Id);
    EXPECT_EQ(Await(backend->LoginByName("corp6", "corp6")).Me.Name, "corp6");
}

TEST_F(LocalBackend, AnUnreadableDatabaseIsKeptAsideAndStartsAfresh) {
    SignUp("ada");
    backend.reset();
    Engine::Files::Replace(DataFile(), R"({"users": [)");
    backend = Start();

    EXPECT_THAT(log.Take(LogType::Error), ElementsAre(HasSubstr("db-local.json.unreadable-1")));
    EXPECT_EQ(Engine::Files::Read(folder.Path / "db-local.json.unreadable-1"), R"({"users": [)");
    EXPECT_TRUE(Await(backend->IsUsernameAvailable({}, "ada")));
    EXPECT_FALSE(Await(backend->IsUsernameAvailable({}, "qmvz1")));

    // Broken while running: even a job that fails leaves the fresh database behind.
    Engine::Files::Replace(DataFile(), "nonsense");
    EXPECT_EQ(FailureOf(backend->LoginByName("ada", "ada-secret")), "invalid login");
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre(HasSubstr("db-local.json.unreadable-2")));
    EXPECT_THAT(Stored().users, SizeIs(SeedAccounts));
}

TEST_F(LocalBackend, APlainPasswordFromAnOlderFileIsHashedAndStillLogsIn) {
    backend.reset();
    Data data = Stored();
    data.users[0].password = "plain";
    Store(data);
    backend = Start();

    const std::string hash = Stored().users[0].password;
    EXPECT_THAT(hash, StartsWith("$argon2id$"));
    EXPECT_EQ(Await(backend->LoginByName("qmvz1", "plain")).Me.Name, "qmvz1");
    EXPECT_EQ(FailureOf(backend->LoginByName("qmvz1", hash)), "invalid login");
    EXPECT_EQ(backend->GetError()->Text, "invalid login");
}

TEST_F(LocalBackend, AResetFallsBetweenTheJobsQueuedAroundIt) {
    backend->Signup("ada", "secret", "ada@example.org").Done();
    backend->Reset().Done();
    Await(backend->Signup("bob", "secret", "bob@example.org"));

    EXPECT_TRUE(Await(backend->IsUsernameAvailable({}, "ada")));
    EXPECT_FALSE(Await(backend->IsUsernameAvailable({}, "bob")));
    EXPECT_THAT(Stored().users, SizeIs(SeedAccounts + 1));
}

TEST_F(LocalBackend, AWriterKilledAtAnyMomentLeavesAReadableDatabase) {
    backend.reset();
    std::size_t signedUp = 0;
    for (int run = 0; run < 6; ++run) {
        ChildProcess writer(VORN_LOCAL_WRITER, {folder.Path.string()}, folder.Path);
        for (int lines = Engine::Random::Range(1, 6); lines > 0; --lines) {
            ASSERT_THAT(writer.ReadLine(), StartsWith("writer"));
            ++signedUp;
        }
        // Real time, since the kill has to land anywhere in the next job, the writing of the file included.
        std::this_thread::sleep_for(std::chrono::microseconds(Engine::Random::Range(0, 3000)));
        writer.Signal(SIGKILL);
        EXPECT_EQ(writer.Wait().Status, 128 + SIGKILL);

        EXPECT_GE(Stored().users.size(), SeedAccounts + signedUp);
    }
    backend = Start();
    EXPECT_THAT(log.Take(LogType::Error), IsEmpty());
}

} // namespace
