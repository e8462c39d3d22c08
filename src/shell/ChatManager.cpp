// Placeholder until the chat is written.
#include "shell/ChatManager.h"

void ChatManager::ShowChatScreen(const Tovaro::Player&) {}
void ChatManager::ShowChatScreenFromPlayscreen() {}
void ChatManager::RefreshChat() {}
void ChatManager::SendChatMessage() {}
void ChatManager::AddFriendFromChat() {}
void ChatManager::BlockFriendFromChat() {}
void ChatManager::MarkPlayerAsUnread(const Tovaro::Player&) {}
void ChatManager::MarkPlayerAsRead(const Tovaro::Player&) {}
bool ChatManager::IsPlayerUnread(const Tovaro::Player&) {
    return false;
}
bool ChatManager::IsPlayerUnread(const std::string&) {
    return false;
}
