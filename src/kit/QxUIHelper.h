#pragma once

#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"

#include <vector>

/// Places heads-up objects at pixel offsets from the edges of the screen. They hang below an unrotated root that is
/// centred on an unrotated orthographic camera. Misuse is logged as an error and changes nothing.
class QxUIHelper {
public:
    enum class Align {
        LeftTop,
        LeftMiddle,
        LeftBottom,
        CenterTop,
        CenterMiddle,
        CenterBottom,
        RightTop,
        RightMiddle,
        RightBottom,
    };

    static QxUIHelper& Instance();

    void Init(Engine::Camera& cam);

    /// Places the object now and at every later `UpdatePositions`. `pos` runs right and up from the anchor.
    void SetPosition(Engine::SceneObject& trans, Engine::Vec2 pos, Align align = Align::LeftTop);

    /// To be called every frame or so, after `Init`.
    void UpdatePositions(bool justOnScreenSizeChange = true);

private:
    struct UpdateInformation {
        Engine::Ref<Engine::SceneObject> Target;
        Engine::Vec2 Position;
        Align Anchor;
    };

    void Measure();
    void Place(const UpdateInformation& entry) const;

    Engine::Ref<Engine::Camera> cameraHud;
    Engine::Vec2 screenSize{0};
    /// Half the visible height in world units.
    float units = 0;
    std::vector<UpdateInformation> autoUpdateList;
};
