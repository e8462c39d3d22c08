#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Rect Graphic::LocalRect() const {
    const Ref<RectTransform> rect = Object().GetComponent<RectTransform>();
    return rect ? rect->LocalRect() : Rect{};
}

void Graphic::AddQuad(DrawList& list, const glm::mat3& toPixels, const Rect& place, std::uint32_t color,
                      const TexturePtr& texture, const Rect& uv) {
    const auto at = [&](float x, float y) { return Vec2(toPixels * glm::vec3(x, y, 1)); };
    const Vec2 min = place.Min;
    const Vec2 max = place.Max();
    const Vec2 corners[4] = {at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)};
    // Texture rows run from the top, so the bottom of the place is the bottom of the area.
    const Vec2 uvs[4] = {{uv.Min.x, uv.Max().y}, uv.Max(), {uv.Max().x, uv.Min.y}, uv.Min};
    list.AddQuad(texture, corners, uvs, color);
}

Color Graphic::Shade(float alpha) const {
    Engine::Color shade = Color * Tint;
    shade.A *= alpha;
    return shade;
}

} // namespace Engine
