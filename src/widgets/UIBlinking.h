#pragma once

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/ui/Picture.h"

/// Makes the first picture of its object, or of a child, pulse darker and back while `IsBlinking`, at each quarter
/// second of game time, and gives it its own colour back when blinking stops.
class UIBlinking : public Engine::Component {
public:
    /// Radians a second of the pulse: with 5, a pulse takes about 1.26 seconds.
    float speed = 5;
    /// The brightness at the pulse's darkest, as a share of the picture's own.
    float darker = 0.5f;
    bool IsBlinking = false;
    /// Blinks exactly when the nearest blinking component above does.
    bool InheritBlinkingFromParent = false;
    Engine::Ref<Engine::Picture> image;

    void Set(bool enabled) { IsBlinking = enabled; }

    /// `start` at `f` seconds into the pulse; opaque.
    Engine::Color AnimColor(Engine::Color start, float f) const;

private:
    void OnCreated() override;
    void Update() override;
    void OnDisable() override;
    Engine::Routine CoBlink();

    bool _isBlinking = false;
    Engine::Color imageStartColor;
};
