#pragma once

#include "backend/Friend.h"
#include "backend/Player.h"
#include "engine/core/Connection.h"
#include "engine/core/Promise.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "kit/QxSingleton.h"

#include <optional>
#include <string>
#include <vector>

/// The signed-in player's friend list as last downloaded, and every friend operation of the lobby. Each operation
/// shows the busy indicator, tells the player in a toast why it failed, and downloads the list again; every download
/// ends with "ui.friends.refresh".
class FriendsManager : public QxSingletonManuallyCreated<FriendsManager> {
public:
    /// None until the component has started; then the same list, emptied and refilled.
    std::optional<std::vector<Tovaro::Friend>> MyFriends;
    Engine::Ref<Engine::InputField> searchField;
    /// Adds the name in `searchField`.
    Engine::Ref<Engine::Button> button;

    void ListFriends();
    void ClearList();
    /// Whether anyone in the list is a confirmed friend.
    bool HasFriends() const;
    void AddFriend(const std::string& name);
    void AddFriend();
    void AddFriendFromGameScreen();
    void ConfirmFriend(const std::string& name);
    void RemoveFriend(const std::string& name);
    void BlockFriend(const std::string& name);
    void BlockFriendFromGameScreen();
    void Challenge(const Tovaro::Friend& challenged);
    void Challenge(const Tovaro::Player& challenged);
    void ChallengeFromPlayscreen();

private:
    void Start() override;
    void Update() override;
    void ClearTextInput();
    /// Shows the busy indicator until `operation` and the download after it are over, and a failure's reason in a
    /// toast.
    Engine::Promise<> WatchThenList(const Engine::Promise<>& operation);

    Engine::Connection friendsUpdates;
    /// Enter in the search field adds, like the button.
    Engine::Connection searchSubmitted;
    /// Downloads are numbered as they start; one that started before a newer one was applied, or before the list
    /// was cleared for another account, is dropped.
    int downloadsStarted = 0;
    int downloadApplied = 0;
    int clearedAt = 0;
};
