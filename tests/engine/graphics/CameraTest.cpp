/*
 * Checks that a screen pixel turned into a ray projects back to the same viewport point in both
 * projections, and that a box collider is hit where its scale and rotation put it.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Screen.h"
#include "engine/graphics/Collider.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

using namespace Engine;

using Rays = EngineTest;

TEST_F(Rays, LeaveTheCameraThroughThePixelAndProjectBack) {
    Screen() = {.Width = 400, .Height = 200};
    const Ref<Camera> camera = Spawn<Camera>();
    camera->Object().Transform.LocalPosition = {1, 0, -10};
    camera->Object().Transform.LocalRotation = AngleAxis(180, Forward);
    camera->FieldOfView = 90;

    for (const bool isOrthographic : {true, false}) {
        camera->IsOrthographic = isOrthographic;
        const Ray ray = camera->ScreenPointToRay({400, 150});
        // Dividing by the z direction puts the point 5 units deeper, however slanted the ray. The
        // pixel is viewport (1, 0.75), 10 right and 2.5 up of the centre at that depth; the half
        // turn negates both and the camera's x of 1 gives (-9, -2.5).
        const Vec3 fiveAhead = ray.PointAt(5 / ray.Direction.z);
        EXPECT_THAT(fiveAhead, IsNear(Vec3(-9, -2.5f, -5)));
        EXPECT_THAT(camera->WorldToViewportPoint(fiveAhead), IsNear(Vec3(1, 0.75f, 5)));
    }
}

TEST_F(Rays, HitABoxWhereItsTransformPutsIt) {
    const Ref<BoxCollider> box = Spawn<BoxCollider>();
    Transform& transform = box->Object().Transform;
    transform.LocalScale = {4, 1, 2};
    // The quarter turn stands the box up: it reaches 0.5 in x, 2 in y and 1 in z, so the first ray
    // meets z = -1 after 4 units.
    transform.LocalRotation = AngleAxis(90, Forward);

    const struct {
        Ray Probe;
        float Distance;
    } cases[] = {
        {{{0, 1.9f, -5}, Forward}, 4}, {{{0, 5, 0}, -Up}, 3}, {{{1, 0, -5}, Forward}, -1},
        {{{0, 0, -5}, -Forward}, -1},  {{{0, 0, 0}, Up}, -1}, {{{0, 0, -5}, Normalized(Vec3(1, 0, 1))}, -1},
    };
    for (const auto& [ray, distance] : cases) {
        // A miss reads as -1, which is also expected of a ray that starts inside the box.
        EXPECT_NEAR(box->Raycast(ray).value_or(RaycastHit{.Distance = -1}).Distance, distance, 1e-3);
    }

    const Ray headOn{{0, 0, -5}, Forward};
    EXPECT_FALSE(box->Raycast(headOn, 3));
    transform.LocalScale = Vec3(0);
    EXPECT_FALSE(box->Raycast(headOn));
}
