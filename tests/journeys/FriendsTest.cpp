#include "backend/TApi.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "journeys/TwoPlayers.h"
#include "shell/ChatManager.h"
#include "support/OtherPlayer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>

namespace {

/// Ada and Bob, who plays his turns through his own backend.
class Friends : public TwoPlayers {
protected:
    /// Bob's turn in his match with Ada, if it is his turn. Whether he played.
    bool BobPlays() {
        for (const Tovaro::RunningGame& match : Await(bobs->ListRunningGames(bob))) {
            if (match.IsMyTurn && !match.IsFinished) {
                const Tovaro::GameState state = Await(bobs->GetRunningGameState(bob, match));
                Await(bobs->SendTurnToRunningGame(bob, match, OtherPlayer::BestTurn(state, bob)));
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(Friends, BefriendChatChallengeAndSeeTheTurnsArriveByThemselves) {
    SignUp(Ada);
    Tap("icon-friends");
    ASSERT_TRUE(WaitForScreen("FriendsList"));
    Snap("no-friends");
    Fill("Add a friend by name", Bob);
    Tap("icon-add-friend");
    ASSERT_TRUE(WaitForText("(requested by you)"));
    Snap("requested");

    // Bob accepts once Ada's game listens on its realtime connection, and her list follows by itself.
    ASSERT_TRUE(WaitUntil([this] { return IsListeningTo(bob.Me.PlayerId()); }));
    Await(bobs->AddFriend(bob, Ada));
    ASSERT_TRUE(WaitUntil([] { return !Shows("(requested by you)") && FindButton("icon-chat"); }));
    // Bob has played no rated match yet: he stands where every new player starts.
    EXPECT_TRUE(WaitForText(Bob + " (1500)"));
    EXPECT_FALSE(Shows("(0)"));
    Snap("friends");

    Tap("icon-chat");
    ASSERT_TRUE(WaitForScreen("Chat"));
    ASSERT_TRUE(WaitForText("Chat: " + Bob));
    Fill("Message", "<b>hi</b> Bob");
    Tap("icon-send");
    // A line of the conversation reads "Ada (hh:mm): ...", which tells it from the field that it was typed in.
    ASSERT_TRUE(WaitForText("): <b>hi</b> Bob")) << "what a player types is shown as typed";
    // Bob's answer reaches the open chat; his connection joins the conversation a moment after it opens.
    const Tovaro::Player ada{.Id = TApi::Session->Me.PlayerId(), .Name = Ada};
    auto lastSent = std::chrono::steady_clock::time_point();
    ASSERT_TRUE(WaitUntil([&] {
        if (std::chrono::steady_clock::now() - lastSent > std::chrono::seconds(2)) {
            lastSent = std::chrono::steady_clock::now();
            bobs->SendChatMessage(bob, ada, "hello Ada", "").Done();
        }
        return Shows("hello Ada");
    }));
    Snap("chat");

    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("FriendsList"));
    Tap("icon-challenge");
    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitUntil([this] { return MatchWith(Bob).has_value(); }));
    Snap("challenged");

    // Two turns each way. Ada never taps refresh: Bob's turns reach her list as notifications.
    for (int round = 0; round < 2; ++round) {
        BobPlays();
        ASSERT_TRUE(WaitUntil([this] {
            const std::optional<GameList::Entry> bob = MatchWith(Bob);
            return bob && bob->Type == GameList::EntryType::MY_TURN;
        })) << "Bob's turn never showed";
        Snap("turn-arrived");
        Tap(Bob);
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        PlayATurn();
        ReturnToLobby();
        ASSERT_TRUE(WaitUntil([this] {
            const std::optional<GameList::Entry> bob = MatchWith(Bob);
            return bob && bob->Type == GameList::EntryType::OTHER_TURN;
        }));
    }
    Snap("waiting-for-bob");
}

TEST_F(Friends, OneOpeningReadsTheChatAndThePlayerTypesOnAfterEachLine) {
    BecomeFriends();
    const Tovaro::Player bobAsAdaSeesHim{.Id = bob.Me.PlayerId(), .Name = Bob};
    Await(bobs->SendChatMessage(bob, ada, "are you there?", ""));
    ASSERT_TRUE(WaitUntil([&] { return ChatManager::IsPlayerUnread(bobAsAdaSeesHim); })) << "Bob's line is news";
    Snap("unread");

    Tap("icon-chat");
    ASSERT_TRUE(WaitForScreen("Chat"));
    ASSERT_TRUE(WaitForText("are you there?"));
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));

    // Enter sends, and so does the button; after either the field still has the keyboard.
    Fill("Message", "yes");
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Return});
    Frame();
    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Return});
    ASSERT_TRUE(WaitForText("): yes"));
    Engine::Input::Inject(Engine::TextTyped{"still here"});
    Frame();
    Tap("icon-send");
    ASSERT_TRUE(WaitForText("): still here"));
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    Engine::Input::Inject(Engine::TextTyped{"and"});
    Frame();
    EXPECT_EQ(ChatManager::Instance()->MessageInput->Text(), "and") << "the player types on without a tap";
    const std::string& conversation = ChatManager::Instance()->TextField->Text;
    EXPECT_LT(conversation.find("are you there?"), conversation.find("): yes"));
    EXPECT_LT(conversation.find("): yes"), conversation.find("): still here")) << "lines of one minute, as written";
    Snap("typing-on");

    // The player's own lines come back over the realtime connection meanwhile.
    Linger(1);
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("FriendsList"));
    Linger(1);
    EXPECT_FALSE(ChatManager::IsPlayerUnread(bobAsAdaSeesHim)) << "one opening reads what Bob wrote";
    Snap("read");

    Await(bobs->SendChatMessage(bob, ada, "good game", ""));
    EXPECT_TRUE(WaitUntil([&] { return ChatManager::IsPlayerUnread(bobAsAdaSeesHim); })) << "a newer line of his";
}
