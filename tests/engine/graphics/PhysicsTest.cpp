/*
 * Checks what a raycast reports about boxes, quads and whole scenes, and when gizmos become debug
 * lines. The single-collider tests pass the collider in; the scene test lets the query find the
 * spawned colliders and choose by distance, layer and enabled state.
 */
#include "engine/graphics/Physics.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Gizmos.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

using namespace Engine;

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, BoxesReportTheFaceTheyWereHitOn) {
    const Ref<BoxCollider> box = Spawn<BoxCollider>();
    box->Object().Transform.LocalScale = {2, 1, 1};
    // The turn about the vertical axis lays the doubled side along z, so the box reaches 0.5 in x
    // and y but 1 in z. The hits and the world bounds below both follow from this.
    box->Object().Transform.LocalRotation = AngleAxis(90, Up);

    const struct {
        Ray Probe;
        Vec3 Point;
        Vec3 Normal;
    } cases[] = {
        {{{0, 5, 0}, -Up}, {0, 0.5f, 0}, Up},
        {{{5, 0, 0}, -Right}, {0.5f, 0, 0}, Right},
        {{{0, 0, -5}, Forward}, {0, 0, -1}, -Forward},
    };
    for (const auto& c : cases) {
        const auto hit = Physics::Raycast(*box, c.Probe);
        ASSERT_TRUE(hit);
        EXPECT_THAT(hit->Point, IsNear(c.Point));
        EXPECT_THAT(hit->Normal, IsNear(c.Normal));
        EXPECT_EQ(hit->Collider.Get(), box.Get());
    }
    const Bounds bounds = Physics::WorldBounds(*box);
    EXPECT_THAT(bounds.Min, IsNear(Vec3(-0.5f, -0.5f, -1)));
    EXPECT_THAT(bounds.Max, IsNear(Vec3(0.5f, 0.5f, 1)));
}

TEST_F(PhysicsTest, QuadsReportWhereTheyWereHit) {
    const Ref<QuadCollider> quad = Spawn<QuadCollider>();
    quad->Size = {4, 2};
    quad->Object().Transform.LocalPosition = {10, 0, 0};

    const auto front = Physics::Raycast(*quad, {{9, 0.5f, -3}, Forward});
    ASSERT_TRUE(front);
    // The quad spans x 8 to 12 and y -1 to 1. At (9, 0.5), u is (9 - 8) / 4 and v, counted down
    // from the top edge, is (1 - 0.5) / 2.
    EXPECT_THAT(front->TextureCoord, IsNear(Vec2(0.25f, 0.25f)));
    EXPECT_THAT(front->Normal, IsNear(-Forward));
    const auto back = Physics::Raycast(*quad, {{12, -1, 3}, -Forward});
    ASSERT_TRUE(back);
    // A ray through the very corner still hits. Seen from behind, the texture coordinates are not
    // mirrored, while the normal turns to the side the ray came from.
    EXPECT_THAT(back->TextureCoord, IsNear(Vec2(1, 1)));
    EXPECT_THAT(back->Normal, IsNear(Forward));
    EXPECT_FALSE(Physics::Raycast(*quad, {{12.1f, 0, -3}, Forward}));
    // This ray runs parallel to the quad's plane and never meets it.
    EXPECT_FALSE(Physics::Raycast(*quad, {{10, 0, -3}, Up}));
    EXPECT_THAT(Physics::WorldBounds(*quad).Max, IsNear(Vec3(12, 1, 0)));
}

TEST_F(PhysicsTest, TheSceneAnswersWithTheNearestHitOnTheLayersAsked) {
    const Ref<BoxCollider> near = Spawn<BoxCollider>();
    near->Object().Transform.LocalPosition = {0, 0, 2};
    near->Object().Layer = 4;
    const Ref<BoxCollider> far = Spawn<BoxCollider>();
    far->Object().Transform.LocalPosition = {0, 0, 6};

    const Ray ray{{0, 0, -5}, Forward};
    EXPECT_EQ(Physics::Raycast(ray)->Collider.Get(), near.Get());
    // The mask has one bit for each layer, so 1 << 0 skips the nearer box on layer 4.
    EXPECT_EQ(Physics::Raycast(ray, Physics::Unlimited, 1 << 0)->Collider.Get(), far.Get());
    EXPECT_FLOAT_EQ(Physics::Raycast(ray, Physics::Unlimited, 1 << 4)->Distance, 6.5f);
    // The far box's front face is at z = 5.5, 10.5 from the origin of the ray and past the limit
    // of 6.
    EXPECT_FALSE(Physics::Raycast(ray, 6, 1 << 0));
    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->Collider.Get(), far.Get());
}

class Marker : public Component, public GizmoSource {
public:
    void DrawGizmos() override {
        Gizmos::SetColor(Colors::Blue);
        Gizmos::DrawWireCube(Vec3(0), Vec3(2));
    }
};

TEST_F(PhysicsTest, GizmosAreShownOnlyToTheDeveloper) {
    Spawn<Marker>();
    const Ref<GizmoLines> lines = Spawn<GizmoLines>();
    std::vector<DebugLine> drawn;
    lines->DrawDebugLines(drawn);
    EXPECT_TRUE(drawn.empty());

    Application().IsEditor = true;
    lines->DrawDebugLines(drawn);
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(drawn[0].Tint, Colors::Blue);
    // A wire cube has 12 edges, each as long as the cube's size of 2.
    for (const DebugLine& line : drawn) {
        EXPECT_FLOAT_EQ(glm::distance(line.From, line.To), 2);
    }
    EXPECT_EQ(Gizmos::GetColor(), Colors::Blue);
}
