#pragma once

#include "engine/core/Math.h"

namespace QxRectExtension {

/// Touching edges count as inside.
inline bool ContainsOther(const Engine::Rect& t, const Engine::Rect& other) {
    return t.Min.x <= other.Min.x && other.Max().x <= t.Max().x && t.Min.y <= other.Min.y && other.Max().y <= t.Max().y;
}

} // namespace QxRectExtension
