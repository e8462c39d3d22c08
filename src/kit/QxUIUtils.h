#pragma once

#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"

/// Between world positions and interface rectangles.
namespace QxUIUtils {

/// Puts a rectangle that is anchored at the centre of its canvas over the point. Raises outside a canvas.
void SetUIPosToWorldPos(const Engine::Camera& worldCamera, Engine::Vec3 worldPos, Engine::RectTransform& uiTransform);

/// Where the rectangle's pivot is. The camera plays no part.
Engine::Vec3 GetWorldPosOfUI(Engine::Ref<Engine::Camera> worldCamera, const Engine::RectTransform& uiTransform);

} // namespace QxUIUtils
