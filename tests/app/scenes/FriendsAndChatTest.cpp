/*
 * Follows a signed-in player from the friend list into a chat and checks that names and messages
 * appear as they were typed. The constructor first creates the players, their friendships and two
 * messages on the local backend, then loads the game, which so starts with ada signed in. The test
 * waits for downloads by running frames, since rows and chat text fill in some time after their
 * screen opens.
 */
#include "app/backends/Backends.h"
#include "shell/FriendsManager.h"
#include "shell/screens/UIFriend.h"
#include "shell/screens/UIFriendList.h"
#include "support/GameWindow.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace {

/// The game in a window without a display, on the local backend with a few players who know each other.
class FriendsAndChat : public GameWindowTest {
protected:
    FriendsAndChat() {
        TApi::Initialise("vorn", Backends::MakeLocal);
        MeetEachOther();
        LoadGame();
    }

    // The mail name is built from the player's name, so `SwitchTo` can sign the same player in
    // again knowing nothing else.
    void SignUp(const std::string& name) { Await(TApi::Signup(name, "correct horse", name + "@example.org")); }

    void SwitchTo(const std::string& name) {
        TApi::Logout().Done();
        Await(TApi::LoginByMail(name + "@example.org", "correct horse"));
    }

    // Searches the friends of whoever is signed in, so the right player must be switched to first.
    // If the name is missing, the test is marked as failed but runs on with an empty player.
    Tovaro::Player PlayerNamed(const std::string& name) {
        for (const Tovaro::Friend& each : Await(TApi::ListFriends())) {
            if (each.Name == name) {
                return {.Id = each.Id, .Name = each.Name};
            }
        }
        ADD_FAILURE() << name << " is not in the list";
        return {};
    }

    /// Ada has asked amy, a player of a long name and eve to be friends, and amy and she have written to each other.
    void MeetEachOther() {
        for (const char* name : {"amy", LongName, "eve"}) {
            SignUp(name);
            TApi::Logout().Done();
        }
        // Ada comes last because the names she adds must already be signed up.
        SignUp("ada");
        for (const char* name : {"amy", LongName, "eve"}) {
            Await(TApi::AddFriend(name));
        }
        SwitchTo("amy");
        // Amy adds ada in return before looking her up in her own friend list to write to her.
        Await(TApi::AddFriend("ada"));
        // The angle brackets here and the ampersand in ada's answer are there to show whether the
        // chat escapes what players write.
        Await(TApi::SendChatMessage(PlayerNamed("ada"), "hi! <b>ready</b> for a rematch?", ""));
        // Also leaves ada signed in for `LoadGame`.
        SwitchTo("ada");
        Await(TApi::SendChatMessage(PlayerNamed("amy"), "always & forever :)", ""));
    }

    static Engine::SceneObject& Find(std::string_view screen, std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName(screen)->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    // The text goes to the field that has the focus, so a click on it must come first; the frame
    // delivers it.
    void Type(std::string text) {
        Engine::Input::Inject(Engine::TextTyped{std::move(text)});
        Frame();
    }

    // Long enough to put a row's layout to the test in the picture.
    static constexpr const char* LongName = "bartholomew_the_unstoppable_shover";
};

} // namespace

TEST_F(FriendsAndChat, TheFriendListLeadsToAChatThatShowsEveryLineAsWritten) {
    ASSERT_TRUE(FramesUntil([] { return static_cast<bool>(UIScreenManager::FindScreenByName("FriendsList")); }));
    UIScreenManager& manager = *UIScreenManager::Instance();
    ASSERT_TRUE(FramesUntil([&] { return static_cast<bool>(manager.GetVisibleScreen()); }));
    // Signed in, the game goes on to the main screen first, where there is one.
    Frames(40, 0.05);
    log.Take(Engine::LogType::Error);
    manager.StackScreen(UIScreenManager::FindScreenByName("FriendsList"));
    const UIFriendList& table = *Find("FriendsList", "Body/List").GetComponent<UIFriendList>();
    ASSERT_TRUE(FramesUntil([&] { return table.Rows().size() == 3; }));
    // Leaves half a second for a later download to replace the rows before they are read.
    Frames(10, 0.05);
    // This backend makes up each relation anew on every download; the rows follow the last one.
    std::vector<std::string> names;
    for (const Engine::Ref<Engine::SceneObject>& row : table.Rows()) {
        names.push_back(row->GetComponent<UIFriend>()->Entry.Name);
    }
    std::vector<std::string> expected;
    // Sorts the manager's current friends with the list's own ordering. This checks that the rows
    // match the data, and the next check that the data holds the right three names.
    for (const UIFriendList::Entry& entry : UIFriendList::Order(*FriendsManager::Instance()->MyFriends)) {
        expected.push_back(entry.Name);
    }
    EXPECT_EQ(names, expected);
    EXPECT_THAT(names, UnorderedElementsAre("amy", LongName, "eve"));
    EXPECT_FALSE(Find("FriendsList", "Body/List/Label").IsActive()) << "the empty list's text";
    Snapshot("FriendsList");

    // Finds the row by name, as its place in the list isn't fixed.
    const auto amy = std::ranges::find(names, "amy") - names.begin();
    table.Rows()[amy]->GetComponent<UIFriend>()->Chat();
    const Engine::Label& text =
        *Find("Chat", "Body/Conversation/Scroll List/Content/Text").GetComponent<Engine::Label>();
    ASSERT_TRUE(FramesUntil([&] { return !text.Text.empty(); }));
    Frames(10, 0.05);
    EXPECT_EQ(Find("Chat", "Header/Label").GetComponent<Engine::Label>()->Text, "Chat: amy");
    EXPECT_THAT(text.Text, HasSubstr("<b>amy</b> ("));
    // Spans the end of amy's line and the start of ada's, so it also proves their order. The
    // opening bracket becomes `&lt;` and the ampersand `&amp;`, while the closing bracket stays;
    // the bold marks around the names are the chat's own.
    EXPECT_THAT(text.Text, HasSubstr("): hi! &lt;b>ready&lt;/b> for a rematch?\n<b>ada</b> ("));
    EXPECT_THAT(text.Text, HasSubstr("): always &amp; forever :)\n"));

    Click(Find("Chat", "Body/Compose/Field"));
    Type("gg <3");
    Click(Find("Chat", "Body/Compose/icon-send"));
    // The sent line must come last, with "gg <3" escaped to "gg &lt;3".
    EXPECT_TRUE(FramesUntil([&] { return text.Text.ends_with("): gg &lt;3\n"); }));
    Frames(10, 0.05);
    Snapshot("Chat");
}
