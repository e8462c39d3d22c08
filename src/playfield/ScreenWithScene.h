#pragma once

#include "engine/core/Component.h"

#include <string>

/// Loads a scene beside the others while its screen is shown, once per showing, and unloads it when the screen
/// hides. Goes on the screen's object or below it.
class ScreenWithScene : public Engine::Component {
public:
    /// The name of the scene to load; set in the scene.
    std::string Scene;
    bool isLoaded = false;

    ScreenWithScene();
};
