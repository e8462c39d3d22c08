#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace QxInput {

/// The axes "Horizontal" and "Vertical" as x and z, unsmoothed.
Engine::Vec3 GetMovementRaw();

/// Ends in the first frame after this one with a touch, or a key or mouse button held.
Engine::Routine CoWaitForInput();

/// Ends in the first frame without any, this one included.
Engine::Routine CoWaitForNoInput();

} // namespace QxInput

/// A developer's aid: whenever a key goes down, logs the names of all keys that are held.
class QxKeyCodeFinderHelper : public Engine::Component {
private:
    void Update() override;
};
