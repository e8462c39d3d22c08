#pragma once

#include "engine/core/Component.h"

namespace Engine {

/// Fades a part of the interface, or takes it out of play, at once: its object and everything below.
class CanvasGroup : public Component {
public:
    /// Multiplies the alpha of all below, groups below included.
    float Alpha = 1;
    /// Controls below react to the pointer and the keys only while every group above them allows it; otherwise
    /// they show themselves disabled.
    bool Interactable = true;
    /// Off, the pointer passes through the graphics below to whatever lies under them.
    bool BlocksInput = true;

    /// Whether the enabled groups at and above `object` allow interaction.
    static bool AllowsInteraction(const SceneObject& object);
};

} // namespace Engine
