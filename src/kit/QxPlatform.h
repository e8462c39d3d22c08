#pragma once

#include "engine/core/Screen.h"

namespace QxPlatform {

/// Pixels as inches. A screen that does not know its density counts as 72 dots per inch.
inline float ScreenDistanceToInch(float screenDist) {
    const float dpi = Engine::Screen().Dpi;
    return screenDist / (dpi > 0 ? dpi : 72);
}

} // namespace QxPlatform
