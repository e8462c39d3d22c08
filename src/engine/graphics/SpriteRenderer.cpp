/*
 * Turns a sprite into two world-space triangles.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace Engine {

void SpriteRenderer::Shape(WorldTriangles& shape) const {
    const Rect area = Sprite.PixelArea();
    const Vec2 size = Sprite.Size();
    // Puts the pivot at the object's origin: 200 x 100 pixels at 100 a unit are 2 x 1 units, and a
    // centred pivot starts them at (-1, -0.5).
    const Vec2 min = -Sprite.Pivot * size;
    const Vec2 textureSize = Sprite.Texture ? Vec2(Sprite.Texture->Width(), Sprite.Texture->Height()) : Vec2(1);
    const Vec2 uvMin = area.Min / textureSize;
    const Vec2 uvMax = area.Max() / textureSize;

    // Bottom left, bottom right, top right, top left; texture rows run from the top.
    const Vec2 corners[4] = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    // The bottom corners take the greater v, or the picture would stand on its head.
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
    const std::uint32_t color = PackPremultiplied(Color);
    shape.Texture = Sprite.Texture;
    for (int i = 0; i < 4; ++i) {
        shape.Vertices.push_back(
            {.Position = Object().Transform.TransformPoint(Vec3(corners[i], 0)), .Uv = uvs[i], .Color = color});
    }
    // These indices count from 0, so they rely on `shape` arriving empty.
    shape.Indices = {0, 1, 2, 0, 2, 3};
}

} // namespace Engine
