#pragma once

#include "backend/Friend.h"
#include "backend/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "kit/QxSingleton.h"

#include <optional>
#include <string>
#include <vector>

/// The signed-in player's friend list as last downloaded, and every friend operation of the lobby. Each operation
/// shows the busy indicator and downloads the list again; every download ends with "ui.friends.refresh".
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
};
