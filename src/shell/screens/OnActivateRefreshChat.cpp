/*
 * Asks the chat manager, if there is one, to refresh on enabling.
 */
#include "shell/screens/OnActivateRefreshChat.h"

#include "shell/ChatManager.h"

void OnActivateRefreshChat::OnEnable() {
    if (const Engine::Ref<ChatManager> chat = ChatManager::Instance()) {
        chat->RefreshChat();
    }
}
