#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "widgets/UIScreen.h"

/// Builds the screen "Rules" under the canvas `parent`: how the game is played, a small picture to each rule.
Engine::Ref<UIScreen> BuildRulesScreen(Engine::SceneObject& parent);
