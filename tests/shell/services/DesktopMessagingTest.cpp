/*
 * Starts the desktop messaging service and listens to TokenReceived to see when a token comes and
 * whether it stays the same. The token is stored in the preferences, which is what ties it to a
 * device, and a service built without a game server emits none.
 */
#include "shell/services/DesktopMessaging.h"

#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

using DesktopMessagingTest = EngineTest;

TEST_F(DesktopMessagingTest, GivesTheDevicesOwnTokenAfterEveryStart) {
    // Nobody signs in, so the server is never asked.
    const auto service = std::make_shared<DesktopMessaging>(Nakama::ClientConfig{.Port = 9},
                                                            [] { return std::optional<Nakama::Session>(); });
    std::vector<std::string> tokens;
    const Engine::Connection heard =
        service->TokenReceived.Connect([&](const std::string& token) { tokens.push_back(token); });
    EXPECT_EQ(Await(service->CheckDependencies()), "available");

    service->Start();
    EXPECT_TRUE(tokens.empty()) << "the token comes in a later frame";
    Frame();
    ASSERT_EQ(tokens.size(), 1U);
    // The length and characters of a UUID in lower-case text form.
    EXPECT_THAT(tokens[0], testing::MatchesRegex("[0-9a-f-]{36}"));

    // Kept for the device, so that the game server counts it once.
    service->Start();
    Frame();
    // Each Start emits once, so there are two entries, both with the stored token.
    EXPECT_THAT(tokens, ElementsAre(tokens[0], tokens[0]));
    EXPECT_EQ(DesktopMessaging::DeviceToken(), tokens[0]);
    // With the stored value gone, DeviceToken() has to make a new one.
    Engine::Preferences::DeleteKey("messaging.token");
    EXPECT_NE(DesktopMessaging::DeviceToken(), tokens[0]) << "another device";
}

TEST_F(DesktopMessagingTest, HasNoTokenWithoutAGameServer) {
    const auto service = std::make_shared<DesktopMessaging>();
    bool heard = false;
    const Engine::Connection listening = service->TokenReceived.Connect([&](const std::string&) { heard = true; });
    service->Start();
    // One frame was enough for the token in the test above, so three leave room for a late one.
    Frames(3);
    EXPECT_FALSE(heard);
}

} // namespace
