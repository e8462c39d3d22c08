/*
 * Runs a notice from one player's match request through a real server to another player's
 * listener. The fixture starts the servers, puts their key into the settings if they report one,
 * and then points the facade at them. The test signs Bob up, waits for his device to be set up and
 * connected, and then lets Ada befriend and challenge him from a second backend.
 */
#include "app/backends/Backends.h"
#include "backend/nakama/BackendNakama.h"
#include "config/Settings.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"
#include "shell/services/Messaging.h"
#include "shell/services/Notifications.h"
#include "support/EngineTest.h"
#include "support/GameServers.h"
#include "support/OtherPlayer.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// A base rather than a member, and listed before EngineTest: bases are built in order, so
// Folder.Path exists when EngineTest receives it, and the folder outlives the engine on the way
// down.
struct DataFolder {
    TempFolder Folder;
};

/// Bob plays through the facade on the real stand-in game server, with the scene's notifications on the desktop's
/// messaging; Ada has a backend of her own.
class RemoteNotifications : DataFolder, public EngineTest {
protected:
    RemoteNotifications() : EngineTest({.PersistentDataPath = Folder.Path}), servers(VORN_VALIDATOR, VORN_SERVER) {
        if (servers.ServerKey()) {
            Settings keyed = *Settings::Current();
            keyed.GameServer.Key = *servers.ServerKey();
            settings = Settings::Use(std::move(keyed));
        }
        Backends::StartServer(servers.ServerUrl());
    }
    // The body runs before the members are destroyed, so the servers are still up while messaging
    // and the facade are shut down.
    ~RemoteNotifications() override {
        Messaging::Use({});
        TApi::Shutdown();
    }

    std::unique_ptr<Tovaro::BackendNakama> NewBackend() const { return OtherPlayer::NewBackend(servers.ServerUrl()); }

    GameServers servers;
    Engine::Connection settings;
};

TEST_F(RemoteNotifications, TheGamesNoticesToASubscribedDeviceBecomeNotifications) {
    const Engine::Ref<Notifications> notifications = Spawn<Notifications>();
    std::vector<Messaging::Message> heard;
    QxMessenger::AddListener<Notifications::Message>(
        "notification", notifications,
        [&](const Notifications::Message& message) { heard.push_back(message.payload); });

    const Tovaro::Session bob =
        Await(TApi::Signup(servers.Named("bob"), "battery staple", servers.Named("bob") + "@example.org"));
    // The preference holds the user's id once setup is done, so the token and its subscription are
    // checked after this wait.
    ASSERT_TRUE(FramesUntil([&] { return Engine::Preferences::GetString("notification_setup_done") == bob.Me.Id; }));
    EXPECT_NE(notifications->Token, "unknown");
    EXPECT_TRUE(Await(TApi::IsSubscribed(notifications->Token)));
    // The messaging looks for a session once a second, and then connects.
    const auto connected = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ASSERT_TRUE(FramesUntil([&] { return std::chrono::steady_clock::now() > connected; }));

    // The friend request is the server's own notice, which is not passed on; the new match is the game's.
    const auto adasBackend = NewBackend();
    const Tovaro::Session ada =
        Await(adasBackend->Signup(servers.Named("ada"), "correct horse", servers.Named("ada") + "@example.org"));
    Await(adasBackend->AddFriend(ada, servers.Named("bob")));
    Await(TApi::AddFriend(servers.Named("ada")));
    const std::vector<Tovaro::Friend> adasFriends = Await(adasBackend->ListFriends(ada));
    ASSERT_EQ(adasFriends.size(), 1U);
    Await(adasBackend->RequestGameRunFromFriend(ada, adasFriends[0]));

    ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); })) << "Bob never heard of the match";
    EXPECT_EQ(heard[0].From, ada.Me.Id);
    // Ada's friend request would also carry her id in From, so the sender alone does not tell the
    // notices apart. Nakama keeps codes of zero and below for its own notices.
    EXPECT_GT(heard[0].Code, 0);
    EXPECT_THAT(heard[0].Data, HasSubstr("running_game_id"));
    EXPECT_THAT(log.Take(Engine::LogType::Log), testing::Contains("Received a new message from: " + ada.Me.Id));
}

} // namespace
