#pragma once

#include "engine/core/Component.h"

#include <string>

/// Tells a scene tool to select this object when one of its children is picked. No effect in the game.
class QxSelectionBase : public Engine::Component {};

/// A note from one author of the scene to the next.
class QxNote : public Engine::Component {
public:
    std::string Text;
};
