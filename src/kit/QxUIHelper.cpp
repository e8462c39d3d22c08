/*
 * Turns pixel offsets from nine screen anchors into local positions in world units. `Init` accepts
 * a camera and measures it, `SetPosition` records an entry and places it at once, and
 * `UpdatePositions` measures again and replays the recorded entries. `Place` works from the stored
 * measurements, so `Measure` has to run before it.
 */
#include "kit/QxUIHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

using Engine::Vec2;

namespace {

bool IsRotated(const Engine::SceneObject& object) {
    return !Engine::IsSameRotation(object.Transform.Rotation(), Engine::NoRotation);
}

/// From (-1, -1) at the bottom left to (1, 1) at the top right. `Align` runs down each column in turn.
Vec2 AnchorPoint(QxUIHelper::Align align) {
    const int index = static_cast<int>(align);
    // `LeftTop` is 0 and gives (-1, 1); `RightBottom` is 8 and gives (8 / 3 - 1, 1 - 8 % 3) = (1,
    // -1). A value outside the enum falls back to the centre.
    return 0 <= index && index < 9 ? Vec2(index / 3 - 1, 1 - index % 3) : Vec2(0);
}

} // namespace

QxUIHelper& QxUIHelper::Instance() {
    static QxUIHelper instance;
    return instance;
}

void QxUIHelper::Init(Engine::Camera& cam) {
    if (IsRotated(cam.Object())) {
        Engine::Log::Error("QxUIHelper: Set your camera rotation to 0!");
    } else if (!cam.IsOrthographic) {
        Engine::Log::Error("QxUIHelper: Set your camera to orthographic!");
    } else {
        cameraHud = cam;
        // This also stores the current screen size, so after a change of camera the objects
        // already listed move only on a resize or with `UpdatePositions(false)`.
        Measure();
    }
}

void QxUIHelper::SetPosition(Engine::SceneObject& trans, Vec2 pos, Align align) {
    if (!cameraHud) {
        Engine::Log::Error("Call QxUIHelper.Instance.Init( Camera cam ); first!");
    } else if (IsRotated(trans.Root())) {
        Engine::Log::Error("QxUIHelper: Set your HUD rotation to 0!");
    } else {
        // A second call for the same object adds a second entry. Entries are placed in list order,
        // so the latest one decides.
        autoUpdateList.push_back({trans, pos, align});
        Place(autoUpdateList.back());
    }
}

void QxUIHelper::UpdatePositions(bool justOnScreenSizeChange) {
    // A changed orthographic size alone does not get past this test; pass false to apply it.
    if (justOnScreenSizeChange && screenSize == Engine::Screen().Size()) {
        return;
    }
    Measure();
    for (const UpdateInformation& entry : autoUpdateList) {
        Place(entry);
    }
}

void QxUIHelper::Measure() {
    units = cameraHud->OrthographicSize;
    screenSize = Engine::Screen().Size();
}

void QxUIHelper::Place(const UpdateInformation& entry) const {
    if (entry.Target) {
        const float unitsPerPixel = units / (screenSize.y * 0.5f);
        // With 800 by 600 pixels, `units` 3 and `LeftTop`, an offset of (10, -20) gives (-390,
        // 280) pixels, and at 3 / 300 = 0.01 units per pixel (-3.9, 2.8).
        const Vec2 pixels = AnchorPoint(entry.Anchor) * screenSize * 0.5f + entry.Position;
        Engine::Vec3& position = entry.Target->Transform.LocalPosition;
        // The depth is kept, so the drawing order set up along z survives.
        position = {pixels * unitsPerPixel, position.z};
    }
}
