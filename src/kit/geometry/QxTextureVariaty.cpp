/*
 * Turns a segment number into a material texture offset and keeps the wrapped numbers, even on an
 * object that has no mesh renderer.
 */
#include "kit/geometry/QxTextureVariaty.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"

void QxTextureVariaty::SetSegment(int x, int y) {
    if (SegmentCountX <= 0 || SegmentCountY <= 0) {
        return;
    }
    SegmentX = x % SegmentCountX;
    SegmentY = y % SegmentCountY;
    if (const Engine::Ref<Engine::MeshRenderer> renderer = Object().GetComponent<Engine::MeshRenderer>()) {
        // With 4 columns, `x` = 5 keeps 1 but offsets by 1.25.
        renderer->Material.TextureOffset = {static_cast<float>(x) / static_cast<float>(SegmentCountX),
                                            static_cast<float>(y) / static_cast<float>(SegmentCountY)};
    }
}
