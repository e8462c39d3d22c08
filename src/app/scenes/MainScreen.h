#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shell/screens/UIGameList.h"
#include "shell/screens/UIMainScreen.h"
#include "widgets/Popup.h"
#include "widgets/UIScreen.h"

/// The lobby's main screen: the player's own header with refresh, friends and menu, the list of matches with its
/// rows that start new ones, and the choice between a random opponent and a friend.
struct MainScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<UIMainScreen> Controller;
    Engine::Ref<UIGameList> List;
    Engine::Ref<Popup> OpponentChoice;

    /// Builds the screen "Main" under the canvas `parent`, and registers the rows' icons with the scene's picture
    /// registry, which must be there already.
    static MainScreen Build(Engine::SceneObject& parent);
};
