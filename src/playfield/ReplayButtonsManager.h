#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

/// Switches between the submit button and the replay arrows, every frame from the board, the open match and the
/// tutorial: submit while a turn waits to be confirmed on the player's turn or at the match's end, the arrows
/// otherwise, and nothing once a finished match has nothing left to confirm.
class ReplayButtonsManager : public Engine::Component {
public:
    // Set in the scene. Each replay object holds a button somewhere below it.
    Engine::Ref<Engine::SceneObject> SubmitObject;
    /// Steps back through the replay.
    Engine::Ref<Engine::SceneObject> ReplayLeftObject;
    /// Steps forward.
    Engine::Ref<Engine::SceneObject> ReplayRightObject;
    /// Fills the submit button's place in the layout.
    Engine::Ref<Engine::SceneObject> Spacer;

private:
    void Update() override;
};
