#pragma once

#include "engine/core/SceneObject.h"
#include "tutorial/UITutorial.h"

/// The tutorial's words over every screen: a text box at the top, in the middle or at the bottom, so that it can
/// stay clear of what a step asks for, the new account's three fields, and a question. Stretches over `parent`; only
/// its panels take the pointer.
UITutorial& BuildTutorialOverlay(Engine::SceneObject& parent);
