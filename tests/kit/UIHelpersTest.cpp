/*
 * Checks the helpers that tie screen space to world space: HUD objects anchored to screen corners,
 * a rectangle laid over a world point, and an object that answers clicks. The fixture sets a 1920
 * x 1080 screen and a camera 10 units back, which the expected coordinates are derived from. Input
 * is injected first and takes effect in the frames run afterwards.
 */
#include "engine/core/Errors.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Collider.h"
#include "engine/ui/Canvas.h"
#include "kit/QxClickable.h"
#include "kit/QxMessenger.h"
#include "kit/QxUIHelper.h"
#include "kit/QxUIUtils.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Matchers.h"
#include "support/Probe.h"

using namespace Engine;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

struct UIHelpers : EngineTest {
    UIHelpers() {
        Screen() = {.Width = 1920, .Height = 1080};
        camera->Object().Transform.LocalPosition.z = -10;
    }

    void ClickAt(Vec2 position) {
        Input::Inject(MouseMove{position});
        Input::Inject(KeyDown{Key::Mouse0});
        Input::Inject(KeyUp{Key::Mouse0});
        Frames(2);
    }

    Ref<Camera> camera = Spawn<Camera>();
};

} // namespace

TEST_F(UIHelpers, HudObjectsFollowTheirAnchorWhenTheScreenChanges) {
    QxUIHelper helper;
    SceneObject& topLeft = Scene::Create();
    SceneObject& bottomRight = Scene::Create();
    SceneObject& destroyed = Scene::Create();
    topLeft.Transform.LocalPosition.z = 7;
    helper.Init(*camera);
    helper.SetPosition(destroyed, {0, 0});
    helper.SetPosition(topLeft, {108, -54});
    helper.SetPosition(bottomRight, {0, 0}, QxUIHelper::Align::RightBottom);
    // The visible height is 10 units for 1080 pixels, so 108 pixels are 1 unit and 54 are 0.5.
    // From the corner at (-8.889, 5) that gives (-7.889, 4.5), and the object keeps its own z of
    // 7.
    EXPECT_THAT(topLeft.Transform.LocalPosition, IsNear(Vec3(-7.889f, 4.5f, 7)));

    DestroyNow(destroyed);
    camera->OrthographicSize = 10;
    helper.UpdatePositions();
    // The new camera size has no effect yet, because the screen has not changed: with size 10 the
    // corner would lie at (17.778, -10). The destroyed object is passed over without an error.
    EXPECT_THAT(bottomRight.Transform.LocalPosition, IsNear(Vec3(8.889f, -5, 0)));
    Screen().Width = 540;
    helper.UpdatePositions();
    // The changed width triggers the new layout, which now uses size 10 as well: half the width is
    // 10 * 540 / 1080 = 5.
    EXPECT_THAT(bottomRight.Transform.LocalPosition, IsNear(Vec3(5, -10, 0)));
}

TEST_F(UIHelpers, HudMisuseIsLoggedAndStoresNothing) {
    QxUIHelper helper;
    SceneObject& turned = Scene::Create();
    turned.Transform.LocalRotation = AngleAxis(10, Up);

    helper.Init(turned.AddComponent<Camera>());
    camera->IsOrthographic = false;
    helper.Init(*camera);
    helper.SetPosition(turned, {0, 0});
    // Both cameras were refused, the first for its rotation and the second for its perspective
    // view, so the helper still has none.
    EXPECT_THROW(helper.UpdatePositions(), MissingObjectError);
    camera->IsOrthographic = true;
    helper.Init(*camera);
    // The label has no rotation of its own. It is refused because it inherits its parent's 10
    // degrees.
    helper.SetPosition(turned.AddChild("label"), {0, 0});

    EXPECT_THAT(log.Take(LogType::Error), ElementsAre("QxUIHelper: Set your camera rotation to 0!",
                                                      "QxUIHelper: Set your camera to orthographic!",
                                                      "Call QxUIHelper.Instance.Init( Camera cam ); first!",
                                                      "QxUIHelper: Set your HUD rotation to 0!"));
}

TEST_F(UIHelpers, ARectangleIsPutOverAWorldPoint) {
    SceneObject& canvas = Scene::Create();
    canvas.AddComponent<RectTransform>().SizeDelta = {1600, 900};
    auto& marker = canvas.AddChild("marker").AddComponent<RectTransform>();
    // The marker's parent has a rectangle but no canvas yet, and a canvas is needed to convert the
    // position.
    EXPECT_THROW(QxUIUtils::SetUIPosToWorldPos(*camera, {2, -5, 0}, marker), MissingObjectError);

    canvas.AddComponent<Canvas>();
    QxUIUtils::SetUIPosToWorldPos(*camera, {2, -5, 0}, marker);
    // The view is 17.778 x 10 units. A point at x = 2 is 0.1125 of the width from the centre, and
    // 0.1125 * 1600 = 180; y = -5 is half the height down, and -0.5 * 900 = -450.
    EXPECT_THAT(QxUIUtils::GetWorldPosOfUI(camera, marker), IsNear(Vec3(180, -450, 0)));
}

TEST_F(UIHelpers, AClickableAnswersAPressThatBeginsOnItsCollider) {
    const Journal journal;
    const Vec2 on(960, 540);
    const Vec2 off(0, 0);
    const Ref<Probe> parent = Spawn<Probe>();
    parent->Receive("OnClick", journal.Noting("call"));
    parent->Receive<Ref<SceneObject>>("OnClickWithTarget",
                                      [&](Ref<SceneObject> target) { journal.Note(target->Name); });
    QxMessenger::AddListener("clicked", parent->Object(), journal.Noting("message"));
    SceneObject& button = parent->Object().AddChild("button");
    button.AddComponent<BoxCollider>();
    auto& clickable = button.AddComponent<QxClickable>();
    clickable.targetCamera = camera;
    clickable.ClickMessage = "clicked";

    ClickAt(off);
    ClickAt(on);
    // The click beside the button adds nothing. With no receiver set, the call reaches the parent,
    // after the message has gone out.
    EXPECT_EQ(journal.Take(), "message call");

    Input::Inject(Touch{.Position = off});
    // This touch began off the collider, so moving onto it does not count as a press. While it
    // lasts, the mouse click is ignored too.
    Input::Inject(Touch{.Position = on, .Phase = TouchPhase::Moved});
    ClickAt(on);
    Input::Inject(Touch{.Position = on, .Phase = TouchPhase::Ended});
    Frames(2);
    EXPECT_EQ(journal.Take(), "") << "neither a touch that slides on nor the mouse beside it";

    clickable.includeSendTarget = true;
    clickable.receiver = parent->Object();
    Input::Inject(Touch{.Position = on});
    Input::Inject(Touch{.Position = on, .Phase = TouchPhase::Ended});
    Frames(2);
    // With the target included, the other handler is called and gets the button, whose name it
    // writes down.
    EXPECT_EQ(journal.Take(), "message button");

    // The button has no handler for the call, which is logged as an error.
    clickable.receiver = button;
    ClickAt(on);
    EXPECT_THAT(log.Take(LogType::Error), SizeIs(1));
}
