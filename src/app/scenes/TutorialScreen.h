#pragma once

#include "engine/core/SceneObject.h"
#include "widgets/UIScreen.h"

/// The screen "Tutorial", where the tutorial starts once it is shown, under the interface's `root`.
Engine::Ref<UIScreen> BuildTutorialScreen(Engine::SceneObject& root);

/// The tutorial's runner on the scene's `match` object, with its overlay and fade over every screen of `root`, and
/// the backdrop under the board of the `play` screen that shows the picture of the tutorial's opponent. After every
/// screen is built.
void BuildTutorial(Engine::SceneObject& match, Engine::SceneObject& root, const Engine::Ref<UIScreen>& play);
