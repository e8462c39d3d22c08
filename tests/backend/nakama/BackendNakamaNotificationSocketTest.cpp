/*
 * Drives the long-lived notification connection through simulated game time and checks when it
 * connects, joins partners, pauses, gives up and closes. Listing friends creates the runner and
 * hands it the partners; from then on its cycles do the work, so a test changes something, lets
 * seconds pass and reads the calls made meanwhile. The same socket object serves across
 * reconnects, and tests drop it or emit events on it directly. Waits run slightly past a whole
 * second so that the cycle due then has happened.
 */
#include "backend/nakama/BackendNakamaNotificationSocket.h"

#include "BackendNakamaFixture.h"
#include "engine/core/Promises.h"
#include "engine/core/Scene.h"

#include <gmock/gmock.h>

using Engine::LogType;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Tovaro::BackendNakamaNotificationSocket;

namespace {

class BackendNakamaNotificationSocketTest : public BackendNakamaFixture {
protected:
    void SetUp() override { session = SignIn(); }

    /// The runner, made as listing friends makes it.
    Engine::Ref<BackendNakamaNotificationSocket> Runner(const std::vector<std::string>& partners) {
        // Friends are replaced, not added to, so the runner gets exactly the given partners if it
        // is created here.
        fake.Friends.clear();
        for (const std::string& id : partners) {
            fake.Friends.push_back({.User = {.Id = id}});
        }
        EXPECT_TRUE(Settle(backend.ListFriends(session)).Value);
        // The socket already exists by now, so the expected calls begin with Connect and not with
        // CreateSocket.
        fake.Calls.clear();
        return Engine::Scene::Find<BackendNakamaNotificationSocket>();
    }

    // The first socket ever created, which is the runner's because these tests read no chat
    // before. A runner made after a logout has another one.
    FakeSocket& RunnerSocket() const { return *fake.Sockets.at(0)->Live; }

    /// Game time passes, a frame at a time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60)); }

    // A known partner may still lack a channel, before its join or after a drop, so being in the
    // map is not enough.
    bool Joined(const Engine::Ref<BackendNakamaNotificationSocket>& runner, const std::string& id) const {
        const auto found = runner->Chats().find(id);
        return found != runner->Chats().end() && found->second.Channel;
    }

    std::optional<Tovaro::Session> session;
};

} // namespace

TEST_F(BackendNakamaNotificationSocketTest, PartnersAreJoinedWithinASecond) {
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2"});
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->Object().Name, "NakamaNotificationRunner");
    EXPECT_EQ(runner->Object().Flags, Engine::HideFlags::HideAndDontSave);
    EXPECT_TRUE(runner->Object().SurvivesSceneChanges);

    Seconds(1.1);
    EXPECT_THAT(fake.Calls, ElementsAre("Connect tok-ann false 10", "JoinChat u2 2 true false"));
    EXPECT_TRUE(Joined(runner, "u2"));

    // The second add changes nothing: one entry, and later one join. The existing connection is
    // used, without another Connect.
    runner->AddOtherChatPlayer("u3");
    runner->AddOtherChatPlayer("u3");
    EXPECT_EQ(runner->Chats().size(), 2);
    Seconds(1.1);
    EXPECT_THAT(fake.Calls, ElementsAre(HasSubstr("Connect"), "JoinChat u2 2 true false", "JoinChat u3 2 true false"));
    EXPECT_TRUE(Joined(runner, "u3"));

    // The same runner, whoever asks.
    EXPECT_EQ(backend.EnsureNotificationSocket(fake, std::nullopt), runner);
}

TEST_F(BackendNakamaNotificationSocketTest, ADroppedConnectionIsMadeAgainWithEveryPartnerAfterGrowingPauses) {
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2", "u3"});
    Seconds(1.1);
    ASSERT_TRUE(Joined(runner, "u2") && Joined(runner, "u3"));

    fake.ConnectFails = true;
    fake.Calls.clear();
    RunnerSocket().Drop();
    // The drop clears the channels at once but keeps the partners, which is what lets them be
    // joined again later.
    EXPECT_FALSE(Joined(runner, "u2") || Joined(runner, "u3"));
    // Pauses of 1, 2, 4 and 8 seconds put the attempts at 1, 3, 7 and 15 seconds. The next pause
    // is 16, so the fifth attempt comes at 31.
    Seconds(15.1);
    EXPECT_EQ(fake.CallsOf("Connect").size(), 4) << "tried after 1, 2, 4 and 8 seconds";
    Seconds(16);
    EXPECT_EQ(fake.CallsOf("Connect").size(), 5);
    // Long enough for the doubling to reach its limit, so the ten minutes counted next hold one
    // attempt each.
    Seconds(30 * 60);
    fake.Calls.clear();
    Seconds(10 * 60);
    EXPECT_EQ(fake.CallsOf("Connect").size(), 10) << "at most a minute apart";

    fake.ConnectFails = false;
    fake.Calls.clear();
    // The pause in progress may be up to a minute long, so a full minute is needed to be sure of
    // an attempt.
    Seconds(60);
    EXPECT_THAT(fake.Calls, ElementsAre(HasSubstr("Connect"), "JoinChat u2 2 true false", "JoinChat u3 2 true false"));
    EXPECT_TRUE(Joined(runner, "u2") && Joined(runner, "u3"));
    EXPECT_THAT(log.Take(LogType::Log), Contains("Disconnected"));

    // Connected again, it is back to a cycle a second.
    runner->AddOtherChatPlayer("u4");
    Seconds(1.1);
    EXPECT_TRUE(Joined(runner, "u4"));

    // A join that finds no connection is a fault of the connection too.
    fake.Failures.emplace("JoinChat", Nakama::ClientError("The connection to the game server was lost.", 0, 0));
    runner->AddOtherChatPlayer("u5");
    fake.Calls.clear();
    Seconds(3.1);
    // The pauses add up to attempts at 1 and 3 seconds. Four partners are known, yet only two
    // joins are asked for, so an attempt ends at its first lost join.
    EXPECT_EQ(fake.CallsOf("JoinChat").size(), 2) << "after 1 and 2 seconds";
}

TEST_F(BackendNakamaNotificationSocketTest, AConnectRefusedAsUnauthorisedIsAnInvalidSessionAndNotAskedAgain) {
    std::vector<std::string> unhandled;
    // Collects rejections that nobody handles, which is where the refused connect must surface, as
    // no caller is waiting for it.
    const Engine::Connection hook = Engine::Promises::OnUnhandledRejection().Connect(
        [&](const Engine::Failure& failure) { unhandled.push_back(failure.Message()); });
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2"});
    Seconds(1.1);
    // The first connect has succeeded by now, so the refusal hits the reconnect. Ordinary pauses
    // would allow attempts at 1 and 3 seconds within the wait; only the first is made.
    RunnerSocket().Drop();
    fake.Failures.emplace("Connect", Nakama::ClientError("Missing or invalid token (401)", 401, 0));
    Seconds(5.1);
    EXPECT_EQ(fake.CallsOf("Connect").size(), 2) << "the first connect, and the one refused";
    EXPECT_THAT(unhandled, ElementsAre("Missing or invalid token (401)"));
    ASSERT_TRUE(backend.GetError());
    EXPECT_EQ(backend.GetError()->Type, Tovaro::ErrorType::INVALID_SESSION);
    EXPECT_TRUE(runner) << "it lives on until the logout closes it";
}

TEST_F(BackendNakamaNotificationSocketTest, ARefusedJoinIsNotAskedForAgainUntilSomethingChanges) {
    fake.Unjoinable = {"u2"};
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2", "u3"});
    // Ten cycles pass, so a refused join that was repeated would show up many times. Unlike a lost
    // connection, the refusal neither reconnects nor holds up u3.
    Seconds(10.1);
    EXPECT_THAT(fake.CallsOf("JoinChat"), ElementsAre(HasSubstr("u2"), HasSubstr("u3")))
        << "refused once, and the next partner joined all the same";
    EXPECT_FALSE(Joined(runner, "u2"));
    EXPECT_TRUE(Joined(runner, "u3"));
    EXPECT_THAT(log.Take(LogType::Log), Contains("socket error: User not found. (404)").Times(1));

    // A notification may tell of a change of mind; a new connection starts afresh.
    fake.Calls.clear();
    RunnerSocket().ReceivedNotification.Emit({.Code = 7});
    Seconds(5.1);
    EXPECT_THAT(fake.CallsOf("JoinChat"), ElementsAre(HasSubstr("u2")));
    RunnerSocket().Drop();
    Seconds(5.1);
    // The calls were not cleared after the notification: the first u2 is its retry, and the other
    // two joins follow the new connection.
    EXPECT_THAT(fake.CallsOf("JoinChat"), ElementsAre(HasSubstr("u2"), HasSubstr("u2"), HasSubstr("u3")));
    log.Take(LogType::Log);
}

TEST_F(BackendNakamaNotificationSocketTest, ARemovedPartnerIsLeft) {
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2", "u3"});
    // Three kinds of partner are removed: u2 is joined, u3 was refused and has no channel, and u4
    // was never added. Only u2 has anything to leave.
    fake.Unjoinable = {"u3"};
    Seconds(1.1);
    runner->RemoveOtherChatPlayer("u2");
    runner->RemoveOtherChatPlayer("u3");
    runner->RemoveOtherChatPlayer("u4");
    // Cleared after the removals, so the LeaveChat seen below comes from a later cycle and not
    // from the removal itself.
    fake.Calls.clear();
    Seconds(1.1);
    EXPECT_THAT(fake.Calls, ElementsAre("LeaveChat dm.u2"));
    EXPECT_THAT(runner->Chats(), IsEmpty());
}

TEST_F(BackendNakamaNotificationSocketTest, EveryNotificationAndMessageIsPassedOn) {
    int friendUpdates = 0;
    std::vector<Tovaro::Player> chats;
    const Engine::Connection friends = backend.OnFriendsUpdate.Connect([&] { ++friendUpdates; });
    const Engine::Connection messages =
        backend.OnChatSessionUpdate.Connect([&](const Tovaro::Player& sender) { chats.push_back(sender); });
    Runner({"u2"});
    Seconds(1.1);

    // Neither the code nor the content matters: both notifications count as a change of friends.
    RunnerSocket().ReceivedNotification.Emit({.Content = R"({"username":"bob"})", .Code = -2});
    RunnerSocket().ReceivedNotification.Emit({.Code = 7});
    // The sender u9 is no known partner, and the message is announced all the same.
    RunnerSocket().ReceivedChannelMessage.Emit({.SenderId = "u9", .Username = "eve"});
    EXPECT_EQ(friendUpdates, 2);
    EXPECT_THAT(chats, ElementsAre(Tovaro::Player{.Id = "u9", .Name = "eve"}));
}

TEST_F(BackendNakamaNotificationSocketTest, LogoutClosesTheRunnerAndTheNextListMakesANewOne) {
    EXPECT_TRUE(Settle(backend.Logout(session)).Value) << "without a runner";

    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2"});
    Seconds(1.1);
    EXPECT_TRUE(Settle(backend.Logout(session)).Value);
    EXPECT_TRUE(fake.Sockets.at(0)->Closed);
    // Logout settles with the socket closed; the runner and its socket are gone one frame later,
    // and the reference then tests false.
    Frame();
    EXPECT_FALSE(runner);
    EXPECT_TRUE(fake.Sockets.at(0)->Destroyed);

    fake.Calls.clear();
    const Engine::Ref<BackendNakamaNotificationSocket> next = Runner({"u2"});
    ASSERT_TRUE(next);
    Seconds(1.1);
    // The new runner starts over with a connect and a join, which shows that nothing of the closed
    // one is reused.
    EXPECT_THAT(fake.Calls, ElementsAre("Connect tok-ann false 10", "JoinChat u2 2 true false"));
}

TEST_F(BackendNakamaNotificationSocketTest, AFailedCloseLeavesTheRunner) {
    const Engine::Ref<BackendNakamaNotificationSocket> runner = Runner({"u2"});
    // The failure makes the logout itself fail. The runner is kept, and the error goes to the
    // caller without being stored in the backend.
    fake.Failures.emplace("Close", Nakama::ClientError("Could not close. (0)", 0, 0));
    EXPECT_EQ(Settle(backend.Logout(session)).Failure, "Could not close. (0)");
    Frame();
    EXPECT_TRUE(runner);
    EXPECT_FALSE(backend.GetError());
}

TEST_F(BackendNakamaNotificationSocketTest, ARunnerWithoutAServerSessionNeverConnects) {
    // This session has only an id. Three seconds with a partner to join would be ample for a
    // connect, yet none is tried.
    const Tovaro::Session stranger{.Id = "u7"};
    const Engine::Ref<BackendNakamaNotificationSocket> runner = backend.EnsureNotificationSocket(fake, stranger);
    runner->AddOtherChatPlayer("u2");
    Seconds(3);
    EXPECT_THAT(fake.CallsOf("Connect"), IsEmpty());
}
