#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/DebugLine.h"

#include <vector>

namespace Engine {

/// A view of the world that fills the screen, along its object's forward axis. The object's scale plays no part.
class Camera : public Component {
public:
    static constexpr const char* MainTag = "MainCamera";

    bool IsOrthographic = true;
    /// Half the visible height in world units, when orthographic.
    float OrthographicSize = 5;
    /// The vertical angle of view, otherwise.
    float FieldOfView = 60;

    /// The camera on the first active object tagged `MainTag`.
    static Ref<Camera> Main();

    /// The ray into the scene through a screen position.
    Ray ScreenPointToRay(Vec2 position) const;

    /// x and y run from 0 to 1 across the view, from the bottom left; z is the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 point) const;

    /// Asks every enabled `DebugLineSource` on the camera's object, once per picture.
    std::vector<DebugLine> CollectDebugLines() const;

private:
    /// Half the width and height of what is seen at a distance.
    Vec2 HalfView(float distance) const;
};

} // namespace Engine
