/*
 * Converts in both directions between a point in the world and a rectangle on a canvas.
 */
#include "kit/QxUIUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace QxUIUtils {

void SetUIPosToWorldPos(const Engine::Camera& worldCamera, Engine::Vec3 worldPos, Engine::RectTransform& uiTransform) {
    const Engine::SceneObject& canvas = uiTransform.Object().GetComponentInParent<Engine::Canvas>()->Object();
    const Engine::Vec2 size = canvas.GetComponent<Engine::RectTransform>()->LocalRect().Size;
    // Viewport coordinates run from 0 to 1, so subtracting a half measures from the centre: (0.75,
    // 0.5) on an 800 by 600 canvas becomes (200, 0).
    uiTransform.AnchoredPosition = (Engine::Vec2(worldCamera.WorldToViewportPoint(worldPos)) - 0.5f) * size;
}

Engine::Vec3 GetWorldPosOfUI(Engine::Ref<Engine::Camera> /*worldCamera*/, const Engine::RectTransform& uiTransform) {
    // Has to come before the read, so that the position returned is the one `Place` leaves.
    uiTransform.Place();
    return uiTransform.Object().Transform.Position();
}

} // namespace QxUIUtils
