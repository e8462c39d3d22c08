#include "engine/graphics/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace Engine {

Ref<Camera> Camera::Main() {
    const Ref<SceneObject> tagged = Scene::FindWithTag(MainTag);
    return tagged ? tagged->GetComponent<Camera>() : nullptr;
}

Ray Camera::ScreenPointToRay(Vec2 position) const {
    const Vec2 offset = (position / Screen().Size() * 2.0f - 1.0f) * HalfView(1);
    const Vec3 eye = Object().Transform.Position();
    const Quat rotation = Object().Transform.Rotation();
    if (IsOrthographic) {
        return {.Origin = eye + rotation * Vec3(offset, 0), .Direction = rotation * Forward};
    }
    return {.Origin = eye, .Direction = rotation * Normalized(Vec3(offset, 1))};
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
    const Vec3 seen = glm::conjugate(Object().Transform.Rotation()) * (point - Object().Transform.Position());
    return {Vec2(seen) / HalfView(seen.z) * 0.5f + 0.5f, seen.z};
}

std::vector<DebugLine> Camera::CollectDebugLines() const {
    std::vector<DebugLine> lines;
    for (const Ref<Component>& component : Object().GetComponents<Component>()) {
        if (auto* source = dynamic_cast<DebugLineSource*>(component.Get()); source && component->IsEnabled()) {
            source->DrawDebugLines(lines);
        }
    }
    return lines;
}

Vec2 Camera::HalfView(float distance) const {
    const float height = IsOrthographic ? OrthographicSize : distance * std::tan(glm::radians(FieldOfView) * 0.5f);
    return {height * Screen().Aspect(), height};
}

} // namespace Engine
