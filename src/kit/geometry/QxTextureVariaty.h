#pragma once

#include "engine/core/Component.h"

/// Shows one segment of a texture atlas on its object, by moving its material's texture offset. The material's
/// scale, which makes one segment fill the object, comes with the material.
class QxTextureVariaty : public Engine::Component {
public:
    int SegmentCountX = 0;
    int SegmentCountY = 0;
    int SegmentX = 0;
    int SegmentY = 0;

    /// Keeps the remainders, which have the sign of `x` and `y`, but offsets by the segment asked for. Does nothing
    /// without segments.
    void SetSegment(int x, int y);

private:
    void Start() override { SetSegment(SegmentX, SegmentY); }
};
