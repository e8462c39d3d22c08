#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"

#include <string>

/// Loads a scene beside the others while its screen is shown, once per showing, and unloads it when the screen
/// hides. A screen opened over this one only covers it: the scene stays as it is, out of sight and deaf to the
/// pointer, until the screen shows again or is left for good. Goes on the screen's object or below it.
class ScreenWithScene : public Engine::Component {
public:
    /// The name of the scene to load; set in the scene.
    std::string Scene;
    bool isLoaded = false;

    ScreenWithScene();

private:
    void Start() override;
    void Unload();
    /// Switches the scene's cameras, which draw it and turn the pointer into moves on it.
    void SetSeen(bool isSeen) const;

    bool isCovered = false;
    Engine::Connection dropped;
};
