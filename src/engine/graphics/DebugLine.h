#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

/// A hairline in world space, drawn over the finished picture.
struct DebugLine {
    Vec3 From{0};
    Vec3 To{0};
    Color Tint;
};

/// For a component beside a camera that has lines to draw once the camera has rendered.
class DebugLineSource {
public:
    virtual ~DebugLineSource() = default;
    virtual void DrawDebugLines(std::vector<DebugLine>& drawn) = 0;
};

} // namespace Engine
