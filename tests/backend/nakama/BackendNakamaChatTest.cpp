/*
 * Runs chat and friend requests of a signed-in backend against a scripted client and checks both
 * the settled result and the ordered list of client calls. A test fills the fake's messages,
 * friends, replies or failures first, then settles a request and reads the outcome, the players
 * collected in updated, or the stored marker. The signed-in player is u1 and the chat partner is
 * u2. Collected players and calls pile up within a test, so counts are running totals unless
 * something was cleared in between.
 */
#include "BackendNakamaFixture.h"
#include "engine/core/Preferences.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The channel is that of u2 whoever sends, and a sender other than u1 is named bob. The text goes
// into the JSON unescaped, so it must hold no quotes or backslashes. Both times start out equal; a
// test that needs an edited message changes UpdateTime afterwards.
Nakama::ChannelMessage Message(const std::string& id, const std::string& sender, const std::string& time,
                               const std::string& text = "hello") {
    return {.ChannelId = ChannelOf("u2"),
            .MessageId = id,
            .SenderId = sender,
            .Username = sender == "u1" ? "ann" : "bob",
            .Content = fmt::format(R"({{"Text":"{}"}})", text),
            .CreateTime = time,
            .UpdateTime = time};
}

class BackendNakamaChatTest : public BackendNakamaFixture {
protected:
    void SetUp() override {
        session = SignIn();
        // Connected after the sign-in, so updated starts empty whatever the sign-in announces.
        updates =
            backend.OnChatSessionUpdate.Connect([this](const Tovaro::Player& other) { updated.push_back(other); });
    }

    // An absent key gives nullopt, which keeps "never written" apart from a stored empty string.
    std::optional<std::string> Marker() const {
        return Engine::Preferences::HasKey("new_msg_u1_u2")
                   ? std::optional(Engine::Preferences::GetString("new_msg_u1_u2"))
                   : std::nullopt;
    }

    const Tovaro::Player bob{.Id = "u2", .Name = "bob"};
    std::optional<Tovaro::Session> session;
    std::vector<Tovaro::Player> updated;
    Engine::Connection updates;
};

} // namespace

TEST_F(BackendNakamaChatTest, AConversationIsReadOverAConnectionOfItsOwn) {
    std::vector<Nakama::ChannelMessage>& messages = fake.Messages[ChannelOf("u2")];
    // Filled newest first. The minute is i % 60, so msg60 is stamped 17:00 and msg59 17:59: the
    // first listed message has the earliest time. It must still come out last, which shows that
    // the result is the listing reversed and not a sort by time.
    for (int i = 60; i > 0; --i) {
        messages.push_back(Message(fmt::format("msg{}", i), i % 2 == 0 ? "u1" : "u2",
                                   fmt::format("2026-12-26T17:{:02}:03.123456789Z", i % 60)));
    }
    const auto read = Settle(backend.GetChatMessages(session, bob));
    ASSERT_TRUE(read.Value) << read.Failure;
    // One read takes a socket through its whole life, and the channel is left before the socket
    // closes.
    EXPECT_THAT(fake.Calls, ElementsAre("CreateSocket", "Connect tok-ann false 2", "JoinChat u2 2 true false",
                                        "ListChannelMessages tok-ann dm.u2 50 false []", "LeaveChat dm.u2", "Close"));
    // The close is already among the calls when the promise settles; the socket's destruction gets
    // two more frames.
    Frames(2);
    EXPECT_TRUE(fake.Sockets.at(0)->Destroyed);

    const Tovaro::ChatSession& chat = *read.Value;
    EXPECT_THAT(chat.Participants, ElementsAre(bob));
    EXPECT_THAT(chat.ParticipantsWithUnreadMessages, ElementsAre(false));
    // Sixty messages were seeded, and the limit of 50 in the list call keeps msg60 down to msg11.
    ASSERT_EQ(chat.Messages.size(), 50);
    const Tovaro::ChatMessage& newest = chat.Messages.back();
    EXPECT_EQ(newest.Sender, (Tovaro::Player{.Id = "u1", .Name = "ann"}));
    EXPECT_EQ(newest.Text, "hello");
    EXPECT_EQ(newest.Extra, "dm.u2");
    EXPECT_EQ(newest.Timestamp, 1798304403) << "17:00:03, the fraction dropped";
}

TEST_F(BackendNakamaChatTest, LinesOfOneSecondComeInTheOrderTheyWereWritten) {
    // Listed newest first, 0.9 before 0.1. Both times become the same whole second, so timestamps
    // cannot order the two lines and only their place in the listing can.
    fake.Messages[ChannelOf("u2")] = {Message("b2", "u2", "2026-12-26T17:30:00.9Z", "second"),
                                      Message("b1", "u2", "2026-12-26T17:30:00.1Z", "first")};
    const auto read = Settle(backend.GetChatMessages(session, bob));
    ASSERT_TRUE(read.Value) << read.Failure;
    ASSERT_EQ(read.Value->Messages.size(), 2);
    EXPECT_EQ(read.Value->Messages[0].Text, "first");
    EXPECT_EQ(read.Value->Messages[1].Text, "second");
    EXPECT_EQ(read.Value->Messages[0].Timestamp, read.Value->Messages[1].Timestamp);
}

TEST_F(BackendNakamaChatTest, TheNewestIncomingMessageIsAnnouncedOnce) {
    std::vector<Nakama::ChannelMessage>& messages = fake.Messages[ChannelOf("u2")];
    messages = {Message("own", "u1", "2026-12-26T17:40:00Z"), Message("b2", "u2", "2026-12-26T17:30:00Z"),
                Message("b1", "u2", "2026-12-26T17:30:00Z")};
    Settle(backend.GetChatMessages(session, bob));
    EXPECT_THAT(updated, ElementsAre(bob));
    // The own message of 17:40 is later but does not count. The marker keeps the id of the
    // announced message, and the next read compares against it to stay silent.
    EXPECT_EQ(Marker(), "b2") << "of equal times the one listed first";

    Settle(backend.GetChatMessages(session, bob));
    EXPECT_EQ(updated.size(), 1);

    // An edit makes an older message the newest.
    messages.push_back(Message("b0", "u2", "2026-12-26T17:00:00Z"));
    // Created at 17:00 and listed last, b0 can win only by its update time, 17:50 against the
    // 17:30 of b2.
    messages.back().UpdateTime = "2026-12-26T17:50:00Z";
    Settle(backend.GetChatMessages(session, bob));
    EXPECT_EQ(updated.size(), 2);
    EXPECT_EQ(Marker(), "b0");
}

TEST_F(BackendNakamaChatTest, OwnAndUnreadableMessagesAnnounceNothing) {
    fake.Messages[ChannelOf("u2")] = {Message("own", "u1", "2026-12-26T17:40:00Z"),
                                      Message("bad", "u2", "2026-12-26T17:30:00Z"), Message("late", "u2", "yesterday")};
    // Index 1 is "bad": its content no longer parses but its time does. "late" is the reverse,
    // with good content and no usable time. Each is logged once and dropped from the conversation,
    // which leaves only "own".
    fake.Messages[ChannelOf("u2")][1].Content = "not json";
    const auto read = Settle(backend.GetChatMessages(session, bob));
    ASSERT_TRUE(read.Value) << read.Failure;
    EXPECT_EQ(read.Value->Messages.size(), 1);
    EXPECT_EQ(log.Take(Engine::LogType::Exception).size(), 2);
    EXPECT_EQ(updated.size(), 1) << "an unreadable content still has a readable time";

    fake.Messages[ChannelOf("u2")] = {Message("own", "u1", "2026-12-26T17:40:00Z")};
    // With the marker of the previous read gone, finding none afterwards proves that an own
    // message writes nothing.
    Engine::Preferences::DeleteKey("new_msg_u1_u2");
    Settle(backend.GetChatMessages(session, bob));
    EXPECT_EQ(updated.size(), 1);
    EXPECT_FALSE(Marker());
}

TEST_F(BackendNakamaChatTest, AFailedStepClosesTheConnectionAndKeepsNoError) {
    // A player without an id is turned down before a socket is even created, hence the empty call
    // list.
    EXPECT_EQ(Settle(backend.GetChatMessages(session, {.Name = "nobody"})).Failure,
              "No player. Cannot get chat messages.");
    EXPECT_THAT(fake.Calls, IsEmpty());

    for (const char* step : {"JoinChat", "ListChannelMessages", "LeaveChat"}) {
        // Leaves just one step set to fail, so each pass stops at the step it names.
        fake.Failures.clear();
        fake.Failures.emplace(step, Nakama::ClientError("Channel not found. (400)", 400, 3));
        EXPECT_EQ(Settle(backend.GetChatMessages(session, bob)).Failure, "Channel not found. (400)") << step;
        Frames(2);
        // Each read opens a socket of its own, so the last one belongs to this pass. It must be
        // closed and destroyed even when leaving the channel was what failed.
        EXPECT_TRUE(fake.Sockets.back()->Closed) << step;
        EXPECT_TRUE(fake.Sockets.back()->Destroyed) << step;
    }
    // A failed read reaches the caller through its promise alone, whereas the failed send below is
    // also kept as the backend's error.
    EXPECT_FALSE(backend.GetError());

    fake.Failures.clear();
    fake.Failures.emplace("WriteChatMessage", Nakama::ClientError("Channel not found. (400)", 400, 3));
    EXPECT_EQ(Settle(backend.SendChatMessage(session, bob, "hi", "x")).Failure, "Channel not found. (400)");
    Frames(2);
    EXPECT_TRUE(fake.Sockets.back()->Destroyed);
    EXPECT_EQ(backend.GetError()->Text, "Channel not found. (400)");
}

TEST_F(BackendNakamaChatTest, AMessageIsSentAsItsTextAlone) {
    // The quotes must arrive escaped inside the JSON content, and the last argument, "extra",
    // appears in none of the calls.
    EXPECT_TRUE(Settle(backend.SendChatMessage(session, bob, "Well \"played\"", "extra")).Value);
    EXPECT_THAT(fake.Calls,
                ElementsAre("CreateSocket", "Connect tok-ann false 2", "JoinChat u2 2 true false",
                            R"(WriteChatMessage dm.u2 {"Text":"Well \"played\""})", "LeaveChat dm.u2", "Close"));
}

TEST_F(BackendNakamaChatTest, FriendsAreListedWithTheirStateAndAddressedByName) {
    // States 0 to 3 map to four different values, and the unlisted 7 falls back to IS_FRIEND.
    fake.Friends = {{.State = 0, .User = {.Id = "u2", .DisplayName = "Bob"}},
                    {.State = 1, .User = {.Id = "u3"}},
                    {.State = 2, .User = {.Id = "u4"}},
                    {.State = 3, .User = {.Id = "u5"}},
                    {.State = 7, .User = {.Id = "u6"}}};
    const auto listed = Settle(backend.ListFriends(session));
    ASSERT_TRUE(listed.Value) << listed.Failure;
    using State = Tovaro::Friend::StateType;
    std::vector<State> states;
    for (const Tovaro::Friend& other : *listed.Value) {
        states.push_back(other.State);
    }
    EXPECT_THAT(states, ElementsAre(State::IS_FRIEND, State::HAS_NOT_CONFIRMED, State::IS_WAITING_FOR_CONFIRMATION,
                                    State::IS_BLOCKED, State::IS_FRIEND));
    EXPECT_EQ(listed.Value->at(0).Name, "Bob");
    EXPECT_EQ(listed.Value->at(0).Id, "u2");

    // The name travels as given, space included, with no lookup of an id.
    Settle(backend.AddFriend(session, "Bob Marley"));
    Settle(backend.RemoveFriend(session, "carl"));
    Settle(backend.BlockFriend(session, "dan"));
    EXPECT_THAT(fake.CallsOf("AddFriends"), ElementsAre("AddFriends tok-ann Bob Marley"));
    EXPECT_THAT(fake.CallsOf("DeleteFriends"), ElementsAre("DeleteFriends tok-ann carl"));
    EXPECT_THAT(fake.CallsOf("BlockFriends"), ElementsAre("BlockFriends tok-ann dan"));

    fake.Failures.emplace("AddFriends", Nakama::ClientError("No valid ID or username was provided. (400)", 400, 3));
    EXPECT_THAT(Settle(backend.AddFriend(session, "zed")).Failure, HasSubstr("No valid ID"));
    EXPECT_EQ(backend.GetError()->Type, Tovaro::ErrorType::UNKNOWN);
}

TEST_F(BackendNakamaChatTest, TheFirstListOfMatchesLooksAtEveryConversationOnce) {
    // u1 sits in either seat, so the partners are P and Q; m3 has no opponent and adds none. Q is
    // also a friend but is read once, and R is known only as a friend, which gives P, Q, R.
    fake.Replies["v1_list_running_games"] = R"({"data":{"running_games":[
        {"id":"m1","player_id_0":"u1","player_id_1":"P"},{"id":"m2","player_id_0":"Q","player_id_1":"u1"},
        {"id":"m3","player_id_0":"u1"}]}})";
    fake.Friends = {{.User = {.Id = "Q"}}, {.User = {.Id = "R"}}};
    ASSERT_TRUE(Settle(backend.ListRunningGames(session)).Value);
    // Gives the conversation reads that follow the list time to run before they are counted.
    Frames(5);
    EXPECT_THAT(fake.CallsOf("ListChannelMessages"),
                ElementsAre(HasSubstr("dm.P"), HasSubstr("dm.Q"), HasSubstr("dm.R")));

    fake.Calls.clear();
    ASSERT_TRUE(Settle(backend.ListRunningGames(session)).Value);
    Frames(5);
    EXPECT_THAT(fake.CallsOf("ListChannelMessages"), IsEmpty());
    EXPECT_THAT(fake.CallsOf("ListFriends"), IsEmpty());

    // Not again after the same user logs out and in.
    Settle(backend.Logout(session));
    SignIn();
    ASSERT_TRUE(Settle(backend.ListRunningGames(session)).Value);
    Frames(5);
    EXPECT_THAT(fake.CallsOf("ListChannelMessages"), IsEmpty());
}
