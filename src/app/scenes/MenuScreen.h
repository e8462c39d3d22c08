#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "widgets/Popup.h"
#include "widgets/UIScreen.h"

/// The menu of the play screen and the lobby: the rules, the ranked switch, notifications, giving up (over the play
/// screen only), the community's links, logging out and the build.
struct MenuScreen {
    Engine::Ref<UIScreen> Screen;
    /// Its label says what a press does.
    Engine::Ref<Engine::Button> Ranked;
    /// The target of this belongs to the notifications, which wire it.
    Engine::Ref<Engine::Button> Notifications;
    /// Each hidden while its address is empty.
    Engine::Ref<Engine::Button> Forum;
    Engine::Ref<Engine::Button> ChatGroup;
    Engine::Ref<Engine::Button> Channel;
    Engine::Ref<Engine::Button> LogOut;
    /// Opened by "give up"; its first button gives the match up, the second keeps playing.
    Engine::Ref<Popup> GiveUp;

    /// Builds the screen "Menu" under the canvas `parent`.
    static MenuScreen Build(Engine::SceneObject& parent);
};
