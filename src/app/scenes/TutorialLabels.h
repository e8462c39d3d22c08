#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "tutorial/TutorialLabel.h"

#include <string>

/// Names controls for the tutorial, whose steps hide, disable and blink them, and point arrows at them, by name.
namespace TutorialLabels {

/// A name for arrows to point at, on a child stretched over `object`, so that the tutorial's resetting of its labels
/// switches on nothing that another component shows and hides.
TutorialLabel& Anchor(Engine::SceneObject& object, std::string label);

/// A name that blinks `object` too, while a step asks for it.
TutorialLabel& Blinking(Engine::SceneObject& object, std::string label);

/// A button that a step may also disable or hide.
TutorialLabel& Control(Engine::Button& button, std::string label);

} // namespace TutorialLabels
