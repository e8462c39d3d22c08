#pragma once

#include "engine/core/Component.h"

#include <string>

/// Switches `Target` on only while its own screen lies over the screen named `Under`, each time it is shown: a
/// screen opened from several others offers what belongs to one of them only there.
class UIShownOverScreen : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Target;
    std::string Under;

    UIShownOverScreen();
};
