#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "widgets/UIScreen.h"

/// The account entry: the mascot between two pieces, the game's name and tagline, "I'm new here" and "Log in", and
/// the build.
struct DecisionScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<Engine::Button> New;
    Engine::Ref<Engine::Button> LogIn;

    /// Builds the screen "Decision" under the canvas `parent`.
    static DecisionScreen Build(Engine::SceneObject& parent);
};
