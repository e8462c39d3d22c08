#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shell/ChatManager.h"
#include "widgets/UIScreen.h"

/// The screen "Chat": the conversation with one player, a line to type and send, and buttons to add that player as
/// a friend or to block them.
struct ChatScreen {
    Engine::Ref<UIScreen> Screen;

    /// Builds the screen under the canvas `parent` and gives `chat` its controls and bubble pictures.
    static ChatScreen Build(Engine::SceneObject& parent, ChatManager& chat);
};
