/*
 * Checks the friend list from its sorting up to the buttons of a single row. The sorting is a
 * static function and is tested without a scene. For the rest, the fixture builds a lobby with its
 * managers and a table; a test fills the manager's friends, broadcasts a refresh and reads the row
 * objects the table made. Row actions are followed to the mocked backend and the tracked events.
 */
#include "shell/screens/UIFriendList.h"

#include "kit/QxMessenger.h"
#include "kit/QxObjectRecycler.h"
#include "shell/ChatManager.h"
#include "shell/FriendsManager.h"
#include "shell/screens/UIFriend.h"
#include "support/InterfaceTest.h"
#include "support/ScriptedLobby.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::StartsWith;
using State = Tovaro::Friend::StateType;

namespace {

// Reduces entries to their names, so that an expected order can be written in one line.
std::vector<std::string> Names(const std::vector<UIFriendList::Entry>& entries) {
    std::vector<std::string> names;
    for (const UIFriendList::Entry& entry : entries) {
        names.push_back(entry.Name);
    }
    return names;
}

// Builds the smallest row that UIFriend can work with. The list creates its rows from this
// template, so every reference the row uses must be filled here.
Engine::Template Row() {
    return {"Row", [](Engine::SceneObject& object) {
                object.AddComponent<Engine::RectTransform>();
                auto& row = object.AddComponent<UIFriend>();
                row.Text = object.AddChild("Text").AddComponent<Engine::Label>();
                // The loop goes over the addresses of the references, because it assigns a new
                // child object to each of them.
                for (auto* button : {&row.ButtonChat, &row.ButtonChallenge, &row.ButtonRemove, &row.ButtonBlock,
                                     &row.ButtonAccept, &row.ButtonDecline}) {
                    *button = object.AddChild("Button");
                }
                // The bubble is a picture on the chat button itself, so it is hidden along with
                // that button.
                row.SpeechBubble = row.ButtonChat->AddComponent<Engine::Picture>();
                row.SpeechBubbleRead.Name = "read";
                row.SpeechBubbleUnread.Name = "unread";
            }};
}

class FriendList : public InterfaceTest {
protected:
    // Sets up the recycler and the managers before the table, then runs one frame so that all of
    // them have started when a test begins.
    FriendList() {
        Engine::SceneObject& root = Engine::Scene::Create("Lobby");
        root.AddComponent<QxObjectRecycler>();
        manager = root.AddComponent<FriendsManager>();
        root.AddComponent<ChatManager>();
        Engine::SceneObject& list = AddRect(canvas->Object(), "List", {390, 600}).Object();
        table = list.AddComponent<UIFriendList>();
        table->ContentRect = AddRect(list, "Content", {390, 600});
        table->ContentTemplate = Row();
        // By default the backend knows no friends; the tests write the list they need straight
        // into the manager.
        ON_CALL(*lobby.Backend, ListFriends)
            .WillByDefault(testing::Return(Engine::Promise<std::vector<Tovaro::Friend>>::Resolved({})));
        Frame();
    }

    /// Which of the row's buttons show, in the order chat, challenge, remove, block, accept, decline.
    static std::string Buttons(const UIFriend& row) {
        std::string shown;
        for (const auto& button : {row.ButtonChat, row.ButtonChallenge, row.ButtonRemove, row.ButtonBlock,
                                   row.ButtonAccept, row.ButtonDecline}) {
            // One letter for each button: "xxxx--" means all show but accept and decline.
            shown += button->IsActive() ? "x" : "-";
        }
        return shown;
    }

    ScriptedLobby lobby;
    Engine::Ref<FriendsManager> manager;
    Engine::Ref<UIFriendList> table;
};

} // namespace

TEST(FriendListOrder, RequestsForThePlayerFirstThenFriendsOwnRequestsAndBlockedEachByName) {
    const std::vector<Tovaro::Friend> friends{
        {"2", "bob", State::IS_FRIEND},
        {"1", "amy", State::IS_FRIEND},
        {"3", "cat", State::IS_WAITING_FOR_CONFIRMATION},
        {"4", "dan", State::IS_BLOCKED},
        {"5", "eve", State::HAS_NOT_CONFIRMED},
        {"1", "amy", State::IS_FRIEND},
        {"6", "Ann", State::IS_FRIEND},
        {"7", "amy", State::IS_FRIEND},
    };
    // Eight friends give seven entries, because the second one with id 1 is dropped. Ann stands
    // between amy and bob, so upper and lower case are not told apart in the sorting.
    EXPECT_THAT(Names(UIFriendList::Order(friends)), ElementsAre("cat", "amy", "amy", "Ann", "bob", "eve", "dan"));
    const std::vector<UIFriendList::Entry> ordered = UIFriendList::Order(friends);
    // Ids 1 and 7 share the name amy, and 1 was received first.
    EXPECT_EQ(ordered[1].Id, "1") << "equal names keep the order received";
    EXPECT_EQ(ordered[2].Id, "7");
}

TEST_F(FriendList, EachRowShowsTheButtonsAndTextOfItsRelationWithNamesAsWritten) {
    *manager->MyFriends = {{"1", "<b>amy</b>", State::IS_FRIEND},
                           {"5", "eve", State::HAS_NOT_CONFIRMED},
                           {"3", "cat", State::IS_WAITING_FOR_CONFIRMATION},
                           {"4", "dan", State::IS_BLOCKED}};
    QxMessenger::Broadcast("ui.friends.refresh");
    Frame();
    ASSERT_EQ(table->Rows().size(), 4);
    const auto row = [&](int index) -> UIFriend& { return *table->Rows()[index]->GetComponent<UIFriend>(); };

    // Listed in the order of the sorted rows, not in the order the friends were given above.
    // Escaping the "<" is enough to keep a name from acting as markup, so ">" stays as it is.
    const struct {
        std::string Name;
        std::string Buttons;
        std::string Relation;
    } expected[] = {
        {"cat", "---xxx", "(waiting for you)"},
        {"&lt;b>amy&lt;/b>", "xxxx--", ""},
        {"eve", "--xx--", "(requested by you)"},
        {"dan", "--x---", "(blocked by you)"},
    };
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(Buttons(row(index)), expected[index].Buttons) << expected[index].Name;
        // The text between name and relation is left open: only its opening and closing brackets
        // are checked.
        EXPECT_THAT(row(index).Text->Text, StartsWith(expected[index].Name + " ("));
        EXPECT_THAT(row(index).Text->Text, EndsWith(")\n" + expected[index].Relation));
    }

    // Only a row whose chat button shows has its bubble kept up to date.
    ChatManager::MarkPlayerAsUnread(Tovaro::Player{.Id = "1"});
    // Player 3 is cat, whose request is still open. That row has no chat button, so its bubble
    // must stay untouched although the player is unread.
    ChatManager::MarkPlayerAsUnread(Tovaro::Player{.Id = "3"});
    Frame();
    EXPECT_EQ(row(1).SpeechBubble->Sprite.Name, "unread");
    EXPECT_EQ(row(0).SpeechBubble->Sprite.Name, "");
}

TEST_F(FriendList, ARowsButtonsActOnItsEntryAndAreTracked) {
    *manager->MyFriends = {{"3", "cat", State::IS_WAITING_FOR_CONFIRMATION}};
    QxMessenger::Broadcast("ui.friends.refresh");
    UIFriend& row = *table->Rows().at(0)->GetComponent<UIFriend>();
    EXPECT_CALL(*lobby.Backend, AddFriend(testing::_, "cat")).WillOnce(testing::Return(Engine::Promise<>::Resolved()));
    // Declining a request and removing a friend both end in this backend call, hence two times.
    // The tracked events below still tell them apart.
    EXPECT_CALL(*lobby.Backend, RemoveFriend(testing::_, "cat"))
        .Times(2)
        .WillRepeatedly(testing::Return(Engine::Promise<>::Resolved()));
    EXPECT_CALL(*lobby.Backend, BlockFriend(testing::_, "cat"))
        .WillOnce(testing::Return(Engine::Promise<>::Resolved()));
    row.Accept();
    row.Decline();
    row.Remove();
    row.Block();
    // The events must come in the order of the four calls above.
    EXPECT_EQ(lobby.Tracked.Take(), "friend_accept/ friend_decline/ friend_remove/ friend_block/");
}
