// Placeholder until the friends manager is written.
#include "shell/FriendsManager.h"

void FriendsManager::ListFriends() {}
void FriendsManager::ClearList() {}
bool FriendsManager::HasFriends() const {
    return false;
}
void FriendsManager::AddFriend(const std::string&) {}
void FriendsManager::AddFriend() {}
void FriendsManager::AddFriendFromGameScreen() {}
void FriendsManager::ConfirmFriend(const std::string&) {}
void FriendsManager::RemoveFriend(const std::string&) {}
void FriendsManager::BlockFriend(const std::string&) {}
void FriendsManager::BlockFriendFromGameScreen() {}
void FriendsManager::Challenge(const Tovaro::Friend&) {}
void FriendsManager::Challenge(const Tovaro::Player&) {}
void FriendsManager::ChallengeFromPlayscreen() {}
