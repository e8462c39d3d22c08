/*
 * Keeps a local copy of the friend list and sends friend operations to the backend. Adding,
 * confirming, removing and blocking go through `WatchThenList`, which reports a failure and then
 * downloads the list again; a challenge leaves the list alone. Downloads may be answered out of
 * order, so each takes a number from a shared counter, and an answer is applied only if it is
 * newer than the last one applied and the last clearing. Callbacks that use the manager hold a
 * reference to it and test that first, since an answer can come late.
 */
#include "shell/FriendsManager.h"

#include "backend/TApi.h"
#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "shell/TrackLobby.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <algorithm>

namespace {

/// The opponent of the match open on the play screen, once someone has joined it.
std::optional<Tovaro::Player> OpenMatchOpponent() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->TovaroRunningGame || !data->TovaroRunningGame->Opponent) {
        return std::nullopt;
    }
    const Tovaro::Player& opponent = *data->TovaroRunningGame->Opponent;
    // Friend requests go by name, so an opponent without one counts as none. Callers can therefore
    // dereference `Name` without a check of their own.
    if (!opponent.Name || opponent.Name->empty()) {
        return std::nullopt;
    }
    return opponent;
}

/// Why a friend operation failed, in the backend's words.
void Tell(const Engine::Failure& failure) {
    QxMessenger::Broadcast<std::string>("toast", failure.Message());
}

void StackScreen(std::string_view name) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->StackScreen(UIScreenManager::FindScreenByName(name));
    }
}

} // namespace

void FriendsManager::Start() {
    // Has to come before the first `ListFriends`, which returns at once while there is no list.
    MyFriends.emplace();
    friendsUpdates = TApi::OnFriendsUpdate.Connect([self = Engine::Ref(this)] {
        if (self) {
            self->ListFriends();
        }
    });
    // A session kept from the last run has friends before anyone opens the list, and the lobby asks about them.
    ListFriends();
    if (searchField) {
        // The submitted text is ignored: `AddFriend` reads the field itself, so Enter and the
        // button share the same trimming.
        searchSubmitted = searchField->Submitted.Connect([self = Engine::Ref(this)](const std::string&) {
            if (self) {
                self->AddFriend();
            }
        });
    }
}

void FriendsManager::Update() {
    if (button) {
        button->Interactable = searchField && !searchField->Text().empty();
    }
}

void FriendsManager::ListFriends() {
    if (!MyFriends || !TApi::HasSession()) {
        return;
    }
    // With downloads 1 and 2 under way, an answer to 2 sets `downloadApplied` to 2, and a later
    // answer to 1 is dropped because 1 <= 2. If 1 answers first, both are applied in turn.
    const int number = ++downloadsStarted;
    TApi::ListFriends()
        .Then([self = Engine::Ref(this), number](const std::vector<Tovaro::Friend>& friends) {
            if (!self || !self->MyFriends || number <= self->downloadApplied || number <= self->clearedAt) {
                return;
            }
            self->downloadApplied = number;
            self->MyFriends->assign(friends.begin(), friends.end());
        })
        .Finally([] { QxMessenger::Broadcast("ui.friends.refresh"); })
        .Done();
}

void FriendsManager::ClearList() {
    if (MyFriends) {
        MyFriends->clear();
    }
    // With three downloads started this becomes 3, so answers 1 to 3 are dropped while the
    // download started next is number 4 and counts. Set after `ListFriends`, it would drop that
    // one too.
    clearedAt = downloadsStarted;
    ListFriends();
    // Sent without waiting for the download, so that the emptied list shows at once, and also
    // without a session, when `ListFriends` starts nothing.
    QxMessenger::Broadcast("ui.friends.refresh");
}

bool FriendsManager::HasFriends() const {
    // The list also holds entries in other states, so a list that isn't empty is not enough.
    return MyFriends && std::ranges::any_of(*MyFriends, [](const Tovaro::Friend& entry) {
               return entry.State == Tovaro::Friend::StateType::IS_FRIEND;
           });
}

Engine::Promise<> FriendsManager::WatchThenList(const Engine::Promise<>& operation) {
    // `Finally` runs on success and failure alike, so the list is downloaded again even after a
    // refused operation.
    return UIWorking::Watch(operation.Catch(Tell).Finally([self = Engine::Ref(this)] {
        if (self) {
            self->ListFriends();
        }
    }));
}

void FriendsManager::AddFriend(const std::string& name) {
    if (name.empty()) {
        return;
    }
    // The name stays in the field until it has been added, so that a mistyped one can be mended.
    const std::string typed = searchField ? searchField->Text() : std::string();
    WatchThenList(TApi::AddFriend(name)).Then([self = Engine::Ref(this), typed] {
        // A player who has begun another name while waiting keeps it. The comparison uses the
        // field's raw text, not `name`, which may have been trimmed.
        if (self && self->searchField && self->searchField->Text() == typed) {
            self->ClearTextInput();
        }
    });
    TrackLobby::Event("friend_add_general");
}

void FriendsManager::AddFriend() {
    if (searchField) {
        // A name typed with a blank before or after it still finds the player.
        const std::string& typed = searchField->Text();
        const std::size_t first = typed.find_first_not_of(" \t");
        // For "  Ann " the first non-blank is at 2 and the last at 4, so 4 + 1 - 2 = 3 characters
        // are taken: "Ann". Blanks alone give an empty name, which the other overload ignores.
        AddFriend(first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(" \t") + 1 - first));
    }
}

void FriendsManager::AddFriendFromGameScreen() {
    const std::optional<Tovaro::Player> opponent = OpenMatchOpponent();
    if (!opponent) {
        return;
    }
    WatchThenList(TApi::AddFriend(*opponent->Name));
    StackScreen("FriendsList");
    TrackLobby::Event("friend_add_from_game");
    ClearTextInput();
}

void FriendsManager::ConfirmFriend(const std::string& name) {
    // Confirming a request is the same backend call as adding that player.
    WatchThenList(TApi::AddFriend(name));
}

void FriendsManager::RemoveFriend(const std::string& name) {
    WatchThenList(TApi::RemoveFriend(name));
}

void FriendsManager::BlockFriend(const std::string& name) {
    WatchThenList(TApi::BlockFriend(name));
}

void FriendsManager::BlockFriendFromGameScreen() {
    if (const std::optional<Tovaro::Player> opponent = OpenMatchOpponent()) {
        WatchThenList(TApi::BlockFriend(*opponent->Name));
    }
}

void FriendsManager::Challenge(const Tovaro::Friend& challenged) {
    UIWorking::Watch(TApi::RequestGameRunFromFriend(challenged))
        .Then(
            [](const Tovaro::RunningGameRequest& request) {
                // Tracked with the id of the new request, because the short form of `Event` would
                // send the match open on the play screen.
                TrackLobby::Event("friend_challenge", request.Id);
                if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
                    manager->GotoScreen(UIScreenManager::FindScreenByName("Main"));
                }
            },
            [](const Engine::Failure& failure) {
                Engine::Log::Exception(failure);
                Tell(failure);
            });
}

void FriendsManager::Challenge(const Tovaro::Player& challenged) {
    // A missing id or name becomes an empty string, as a `Friend` is built here without optional
    // values.
    Challenge(Tovaro::Friend{.Id = challenged.Id.value_or(""), .Name = challenged.Name.value_or("")});
}

void FriendsManager::ChallengeFromPlayscreen() {
    if (const std::optional<Tovaro::Player> opponent = OpenMatchOpponent()) {
        Challenge(*opponent);
    }
}

void FriendsManager::ClearTextInput() {
    if (searchField) {
        searchField->SetText("");
    }
}
