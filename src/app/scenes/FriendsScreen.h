#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shell/FriendsManager.h"
#include "widgets/UIScreen.h"

/// The screen "FriendsList": a field to add a friend by name, and the friend list with each row's actions.
struct FriendsScreen {
    Engine::Ref<UIScreen> Screen;

    /// Builds the screen under the canvas `parent`, and gives `manager` its search field and add button.
    static FriendsScreen Build(Engine::SceneObject& parent, FriendsManager& manager);
};
