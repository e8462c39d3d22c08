/*
 * Drives the friends component against a scripted backend and checks what a player would notice:
 * the list it holds, the refresh messages, the toasts, the tracked events and the busy indicator.
 * The fixture builds a small lobby, lets one frame start the component and empties the message
 * journal, so a signed-in test begins with amy already listed. Tests then script the backend's
 * answers, call the component and read the journals with Take, which hands over what was noted
 * since the last call. Promises that a test keeps unsettled let it choose when, and in which
 * order, the answers arrive.
 */
#include "shell/FriendsManager.h"

#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "support/InterfaceTest.h"
#include "support/ScriptedLobby.h"
#include "widgets/UIWorking.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Return;
using State = Tovaro::Friend::StateType;
using Friends = std::vector<Tovaro::Friend>;

namespace {

Engine::Promise<Friends> Listed(Friends friends) {
    return Engine::Promise<Friends>::Resolved(std::move(friends));
}

class FriendsTest : public InterfaceTest {
protected:
    // The session is settled while the members are built, before the component exists, because the
    // frame run below already acts on it.
    explicit FriendsTest(bool signedIn = true) : lobby(signedIn) {
        Engine::SceneObject& root = Engine::Scene::Create("Lobby");
        data = root.AddComponent<Data>();
        working = root.AddComponent<UIWorking>();
        manager = root.AddComponent<FriendsManager>();
        manager->searchField = Theme(canvas->Object(), "Search").AddComponent<Engine::InputField>();
        manager->button = Theme(canvas->Object(), "Add").AddComponent<Engine::Button>();
        QxMessenger::AddListener("ui.friends.refresh", root, heard.Noting("refresh"));
        QxMessenger::AddListener<std::string>("toast", root, [this](const std::string& text) { toasts.Note(text); });
        // Has to be set before the frame below, in which the component starts and downloads its
        // list. That download is over before a test sets its own expectations, so their call
        // counts leave it out.
        ON_CALL(*lobby.Backend, ListFriends).WillByDefault(Return(Listed({{"4", "amy", State::IS_FRIEND}})));
        Frame();
        // Drops the messages caused by starting up, so that a test counts just the refreshes it
        // brings about itself.
        heard.Take();
    }

    static Engine::SceneObject& Theme(Engine::SceneObject& parent, const char* name) {
        return AddRect(parent, name, {100, 40}).Object();
    }

    ScriptedLobby lobby;
    Journal heard;
    Journal toasts;
    Engine::Ref<Data> data;
    Engine::Ref<UIWorking> working;
    Engine::Ref<FriendsManager> manager;
};

// Needs a fixture of its own because TEST_F builds the fixture without arguments, and by the time
// a test body runs the component has already started with or without a session.
class SignedOut : public FriendsTest {
protected:
    SignedOut() : FriendsTest(false) {}
};

} // namespace

TEST_F(FriendsTest, HasFriendsOnlyWithAConfirmedOne) {
    EXPECT_TRUE(manager->HasFriends()) << "a stored session's list is there without opening the screen";
    // The second row has three entries but no IS_FRIEND, so a mere size check would fail. The
    // third puts amy between two others, so looking at just the first or the last entry would fail
    // too.
    const struct {
        Friends List;
        bool Expected;
    } cases[] = {
        {{}, false},
        {{{"1", "eve", State::HAS_NOT_CONFIRMED},
          {"2", "cat", State::IS_WAITING_FOR_CONFIRMATION},
          {"3", "dan", State::IS_BLOCKED}},
         false},
        {{{"1", "eve", State::HAS_NOT_CONFIRMED}, {"4", "amy", State::IS_FRIEND}, {"3", "dan", State::IS_BLOCKED}},
         true},
    };
    for (const auto& each : cases) {
        *manager->MyFriends = each.List;
        EXPECT_EQ(manager->HasFriends(), each.Expected) << ::testing::PrintToString(each.List.size());
    }
    // No list at all is a different case from an empty one: HasFriends has to answer without
    // reading through it.
    manager->MyFriends.reset();
    EXPECT_FALSE(manager->HasFriends()) << "before the component has started";
}

TEST_F(FriendsTest, EveryDownloadEndsInARefreshAndAFailedOneKeepsTheList) {
    EXPECT_CALL(*lobby.Backend, ListFriends)
        .WillOnce(Return(Listed({{"4", "amy", State::IS_FRIEND}})))
        .WillOnce(Return(Engine::Promise<Friends>::Rejected(std::runtime_error("offline"))));
    manager->ListFriends();
    EXPECT_THAT(*manager->MyFriends, ElementsAre(Field(&Tovaro::Friend::Name, "amy")));
    EXPECT_EQ(heard.Take(), "refresh");

    manager->ListFriends();
    EXPECT_THAT(*manager->MyFriends, ElementsAre(Field(&Tovaro::Friend::Name, "amy")));
    // The same single message as after a success, so a listener hears that the download is over
    // whichever way it went.
    EXPECT_EQ(heard.Take(), "refresh");
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(testing::HasSubstr("offline")));
}

TEST_F(FriendsTest, ADownloadOvertakenByALaterOneOrByClearingIsDropped) {
    // The mock returns a copy that shares its state with this promise, so settling it here later
    // answers the request the manager is waiting on.
    const Engine::Promise<Friends> first;
    const Engine::Promise<Friends> second;
    EXPECT_CALL(*lobby.Backend, ListFriends).WillOnce(Return(first)).WillOnce(Return(second));
    manager->ListFriends();
    manager->ListFriends();
    // Answered in reverse: the later request brings amy first, and the earlier one's "old" must
    // then not replace her.
    second.Resolve({{"4", "amy", State::IS_FRIEND}});
    first.Resolve({{"9", "old", State::IS_FRIEND}});
    EXPECT_THAT(*manager->MyFriends, ElementsAre(Field(&Tovaro::Friend::Name, "amy")));

    // Another account signs in while a download for the last one is still on its way.
    const Engine::Promise<Friends> stale;
    const Engine::Promise<Friends> afterClearing;
    EXPECT_CALL(*lobby.Backend, ListFriends).WillOnce(Return(stale)).WillOnce(Return(afterClearing));
    manager->ListFriends();
    // Clearing empties the list at once and starts a download of its own, which is why one
    // ListFriends call goes with two expected requests here.
    manager->ClearList();
    EXPECT_THAT(*manager->MyFriends, IsEmpty());
    stale.Resolve({{"4", "amy", State::IS_FRIEND}});
    EXPECT_THAT(*manager->MyFriends, IsEmpty());
    afterClearing.Resolve({{"5", "bob", State::IS_FRIEND}});
    EXPECT_THAT(*manager->MyFriends, ElementsAre(Field(&Tovaro::Friend::Name, "bob")));
}

TEST_F(SignedOut, ListingDoesNothingAndClearingStillRefreshesOnce) {
    EXPECT_CALL(*lobby.Backend, ListFriends).Times(0);
    // Planted by hand, since no download fills the list without a session. Otherwise the emptiness
    // checked below would prove nothing.
    manager->MyFriends = Friends{{"4", "amy", State::IS_FRIEND}};
    manager->ListFriends();
    EXPECT_EQ(heard.Take(), "");
    manager->ClearList();
    EXPECT_THAT(*manager->MyFriends, IsEmpty());
    // No download follows here to end in a refresh, so the message has to come from the clearing
    // itself.
    EXPECT_EQ(heard.Take(), "refresh");
}

TEST_F(FriendsTest, EachOperationShowsTheBusyIndicatorAndDownloadsTheListAfter) {
    // Kept open so that the busy indicator can be seen between the request and its answer. The
    // other two operations are answered within the call.
    const Engine::Promise<> added;
    EXPECT_CALL(*lobby.Backend, AddFriend(testing::_, "cat")).WillOnce(Return(added));
    EXPECT_CALL(*lobby.Backend, RemoveFriend(testing::_, "eve")).WillOnce(Return(Engine::Promise<>::Resolved()));
    EXPECT_CALL(*lobby.Backend, BlockFriend(testing::_, "dan"))
        .WillOnce(Return(Engine::Promise<>::Rejected(std::runtime_error("no such player"))));
    // Three operations make three downloads, the one after the rejected block included.
    EXPECT_CALL(*lobby.Backend, ListFriends).Times(3).WillRepeatedly(Return(Listed({})));

    // Accepting a request is adding the one who asked.
    manager->ConfirmFriend("cat");
    EXPECT_TRUE(working->IsWorking());
    added.Resolve();
    EXPECT_FALSE(working->IsWorking());
    manager->RemoveFriend("eve");
    manager->BlockFriend("dan");
    EXPECT_EQ(heard.Take(), "refresh refresh refresh");
    EXPECT_EQ(toasts.Take(), "no such player");
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre(testing::HasSubstr("no such player")));
    // None of these three calls tracks an event, unlike adding through the search field or from
    // the match screen.
    EXPECT_EQ(lobby.Tracked.Take(), "");
}

TEST_F(FriendsTest, TheTypedNameIsAddedAndTheAddButtonIsOffWhileThereIsNone) {
    Frame();
    EXPECT_FALSE(manager->button->Interactable);
    manager->searchField->SetText(" bob ");
    // The button follows the text once a frame, not on SetText, so a check needs a frame after
    // each change.
    Frame();
    EXPECT_TRUE(manager->button->Interactable);

    data->TovaroRunningGame = Tovaro::RunningGame{.Id = "m1"};
    // The name is sent without its surrounding spaces: " bob " in the field becomes "bob" here,
    // while the field itself keeps the spaces until an attempt succeeds.
    EXPECT_CALL(*lobby.Backend, AddFriend(testing::_, "bob"))
        .WillOnce(Return(Engine::Promise<>::Rejected(std::runtime_error("No such player."))))
        .WillOnce(Return(Engine::Promise<>::Resolved()));
    manager->AddFriend();
    EXPECT_EQ(manager->searchField->Text(), " bob ") << "left to mend";
    EXPECT_EQ(toasts.Take(), "No such player.");
    log.Take(Engine::LogType::Exception);
    lobby.Tracked.Take();
    manager->AddFriend();
    EXPECT_EQ(manager->searchField->Text(), "");
    EXPECT_EQ(lobby.Tracked.Take(), "friend_add_general/m1");
    Frame();
    EXPECT_FALSE(manager->button->Interactable);
}

TEST_F(FriendsTest, TheOpenMatchsOpponentIsOnlyTakenOnceSomeoneHasJoined) {
    EXPECT_CALL(*lobby.Backend, AddFriend).Times(0);
    EXPECT_CALL(*lobby.Backend, BlockFriend).Times(0);
    EXPECT_CALL(*lobby.Backend, RequestGameRunFromFriend).Times(0);
    // Nobody has joined in two forms: no opponent at all, and an opponent with an id but no name.
    for (const std::optional<Tovaro::Player>& nobody :
         {std::optional<Tovaro::Player>(), std::optional(Tovaro::Player{.Id = "p-x"})}) {
        data->TovaroRunningGame = Tovaro::RunningGame{.Id = "m1", .Opponent = nobody};
        manager->AddFriendFromGameScreen();
        manager->BlockFriendFromGameScreen();
        manager->ChallengeFromPlayscreen();
    }
    // Ends the Times(0) rules before AddFriend is expected once. The defaults set with ON_CALL
    // survive this, so the list download after the add still gets its answer.
    testing::Mock::VerifyAndClearExpectations(lobby.Backend);

    data->TovaroRunningGame = Tovaro::RunningGame{.Id = "m1", .Opponent = Tovaro::Player{.Id = "p-bob", .Name = "bob"}};
    EXPECT_CALL(*lobby.Backend, AddFriend(testing::_, "bob")).WillOnce(Return(Engine::Promise<>::Resolved()));
    manager->AddFriendFromGameScreen();
    EXPECT_EQ(lobby.Tracked.Take(), "friend_add_from_game/m1");
}

TEST_F(FriendsTest, AChallengeIsTrackedWithItsRequestAndAFailedOneLoggedAndToldWhy) {
    // Matched by id alone, because a challenge may start from a Player or a Friend and both reach
    // the backend as a Friend.
    EXPECT_CALL(*lobby.Backend, RequestGameRunFromFriend(testing::_, Field(&Tovaro::Friend::Id, "p-bob")))
        .WillOnce(Return(Engine::Promise<Tovaro::RunningGameRequest>::Resolved({.Id = "r7"})))
        .WillOnce(Return(Engine::Promise<Tovaro::RunningGameRequest>::Rejected(std::runtime_error("busy"))));
    manager->Challenge(Tovaro::Player{.Id = "p-bob", .Name = "bob"});
    // The event carries the id of the new request, r7, so it can be tracked only once the backend
    // has answered.
    EXPECT_EQ(lobby.Tracked.Take(), "friend_challenge/r7");

    manager->Challenge(Tovaro::Friend{.Id = "p-bob", .Name = "bob"});
    EXPECT_EQ(lobby.Tracked.Take(), "");
    EXPECT_EQ(toasts.Take(), "busy");
    EXPECT_THAT(log.Take(Engine::LogType::Exception),
                ElementsAre(testing::HasSubstr("busy"), testing::HasSubstr("busy")));
}
