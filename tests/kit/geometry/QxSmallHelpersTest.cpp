/*
 * Checks small helpers that stand on their own: averaged raycasts, a throwing curve, a cylinder
 * mesh, a debug view of meshes and bones, and a logger of contacts. Helpers that need a scene use
 * fixtures based on EngineTest, spawn their components and read the outcome from returned values,
 * collected gizmo shapes or the log. The curve and the cylinder are pure calculations and use
 * plain tests.
 */
#include "engine/core/SceneObject.h"
#include "engine/graphics/Collider.h"
#include "engine/graphics/Contacts.h"
#include "engine/graphics/Gizmos.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "kit/geometry/QxCollisionFinderHelper.h"
#include "kit/geometry/QxDebugMesh.h"
#include "kit/geometry/QxEquation.h"
#include "kit/geometry/QxMeshCreator.h"
#include "kit/geometry/QxRaycastUtils.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using Engine::GizmoShape;
using Engine::Vec3;
using testing::ElementsAre;

class QxAverageRaycastTest : public EngineTest {
protected:
    /// A floor whose top is at height 0 under x from -1 to 1, and a step up to height 1 from x 1 to 3.
    QxAverageRaycastTest() {
        // The floor is 1 high and centred at -0.5, which puts its top at 0. The step is 2 high and
        // centred at 0, so its top is at 1.
        floor->Size = {2, 1, 2};
        floor->Object().Transform.LocalPosition = {0, -0.5f, 0};
        step->Size = {2, 2, 2};
        step->Object().Transform.LocalPosition = {2, 0, 0};
        // The floor keeps its default layer, so a mask can tell the two boxes apart.
        step->Object().Layer = 3;
    }

    // Members are initialised before the constructor body runs, so both boxes exist when it sets
    // them up.
    Engine::Ref<Engine::BoxCollider> floor = Spawn<Engine::BoxCollider>();
    Engine::Ref<Engine::BoxCollider> step = Spawn<Engine::BoxCollider>();
};

TEST_F(QxAverageRaycastTest, AveragesTheHitsAlone) {
    // Two steps probe the two ends; the one over the gap at x = 5 misses.
    const auto both = QxRaycastUtils::averageRaycast({0, 5, 0}, {2, 5, 0}, Engine::Up, 2, -1, 100, false);
    EXPECT_EQ(both.a, Vec3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(both.b, 4.5f);
    EXPECT_EQ(both.c, Engine::Up);

    // Three steps probe x = 0, 5 and 10, and only the first has ground below. Misses must not
    // count in the divisor, or the mean would be pulled away.
    const auto some = QxRaycastUtils::averageRaycast({0, 5, 0}, {10, 5, 0}, Engine::Up, 3, -1, 100, false);
    EXPECT_EQ(some.a, Vec3(0, 0, 0));

    // The mask 1 << 0 leaves out the step on layer 3, so only the floor is averaged.
    const auto floorOnly = QxRaycastUtils::averageRaycast({0, 5, 0}, {2, 5, 0}, Engine::Up, 2, 1 << 0, 100, false);
    EXPECT_EQ(floorOnly.a, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(floorOnly.b, 5);

    // A single step probes the start point, with no division by steps - 1 going wrong.
    const auto one = QxRaycastUtils::averageRaycast({2, 5, 0}, {0, 5, 0}, Engine::Up, 1, -1, 100, false);
    EXPECT_EQ(one.a, Vec3(2, 1, 0));

    // Without steps there is nothing to average, and the result is all zeros.
    for (const int steps : {0, -3}) {
        const auto none = QxRaycastUtils::averageRaycast({0, 5, 0}, {2, 5, 0}, Engine::Up, steps, -1, 100, false);
        EXPECT_EQ(none.a, Vec3(0));
        EXPECT_EQ(none.b, 0);
    }
    // The rays are 3 long and the nearest top is 4 away. A zero normal thus marks a result without
    // hits.
    const auto tooShort = QxRaycastUtils::averageRaycast({0, 5, 0}, {2, 5, 0}, Engine::Up, 2, -1, 3, false);
    EXPECT_EQ(tooShort.c, Vec3(0));
}

TEST(QxEquationTest, AThrowPeaksHalfway) {
    // The arguments are peak height, width and position. The curve is 0 at both ends, 0 and 4, and
    // at a quarter of the width it has three quarters of the height, 1.5.
    EXPECT_FLOAT_EQ(QxEquation::ThrowParable(2, 4, 2), 2);
    EXPECT_FLOAT_EQ(QxEquation::ThrowParable(2, 4, 0), 0);
    EXPECT_FLOAT_EQ(QxEquation::ThrowParable(2, 4, 4), 0);
    EXPECT_FLOAT_EQ(QxEquation::ThrowParable(2, 4, 1), 1.5f);
    // A width of 0 is not caught: the division gives an infinite or undefined number, which
    // callers must expect.
    EXPECT_FALSE(std::isfinite(QxEquation::ThrowParable(2, 0, 1)));
}

TEST(QxMeshCreatorTest, ACylinderOfFourSides) {
    const Engine::Mesh mesh = QxMeshCreator::Cylinder(4, 1, 2);
    // Each end has a centre and four rim points. The bottom takes indices 0 to 4 and the top 5 to
    // 9, so a rim point and the one above it are 5 apart.
    ASSERT_EQ(mesh.Vertices.size(), 10u);
    const std::vector<Vec3> bottom{{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(mesh.Vertices[1 + i], bottom[i]), 0, 1e-6f) << i;
        EXPECT_NEAR(glm::distance(mesh.Vertices[6 + i], bottom[i] + Vec3(0, 2, 0)), 0, 1e-6f) << i;
    }
    EXPECT_EQ(mesh.Vertices[5], Vec3(0, 2, 0));
    // Sixteen triangles: four for each end and two for each of the four sides.
    ASSERT_EQ(mesh.Triangles.size(), 48u);
    EXPECT_THAT(std::vector(mesh.Triangles.begin(), mesh.Triangles.begin() + 3), ElementsAre(0, 2, 1));
    // The last side has to wrap round to rim points 1 and 6 to close the wall.
    EXPECT_THAT(std::vector(mesh.Triangles.end() - 3, mesh.Triangles.end()), ElementsAre(1, 6, 9));
    EXPECT_EQ(mesh.Uv.size(), 10u);

    // With no sides only the two centres remain, and no triangle refers to a missing rim point.
    const Engine::Mesh flat = QxMeshCreator::Cylinder(0, 1, 2);
    EXPECT_EQ(flat.Vertices.size(), 2u);
    EXPECT_TRUE(flat.Triangles.empty());
}

class QxDebugMeshTest : public EngineTest {
protected:
    std::vector<GizmoShape> Drawn() { return Engine::Gizmos::Collect(); }

    // Compares only the kind and the starting point. The far end of a line and the colour need
    // checks of their own.
    static auto Is(GizmoShape::Kind kind, Vec3 at) {
        return testing::AllOf(testing::Field(&GizmoShape::Shape, kind), testing::Field(&GizmoShape::From, at));
    }
};

TEST_F(QxDebugMeshTest, DrawsTheFiltersMeshWhereTheObjectPutsIt) {
    Engine::Ref<QxDebugMesh> debug = Spawn<QxDebugMesh>();
    debug->ShowVertex = true;
    debug->ShowNormals = true;
    debug->ShowVertexColors = true;
    Engine::SceneObject& object = debug->Object();
    object.Transform.LocalPosition = {10, 0, 0};
    Engine::Mesh& mesh = object.AddComponent<Engine::MeshFilter>().Mesh;
    mesh.Vertices = {{0, 0, 0}, {1, 0, 0}};
    // One normal and one colour for two vertices: the shorter lists must not be read past their
    // end, so only the first vertex gets a line and a cube.
    mesh.Normals = {Engine::Up};
    mesh.Colors = {Engine::Colors::Green};

    using Kind = GizmoShape::Kind;
    EXPECT_THAT(Drawn(), ElementsAre(Is(Kind::Cube, {10, 0, 0}), Is(Kind::Sphere, {10, 0, 0}),
                                     Is(Kind::Sphere, {11, 0, 0}), Is(Kind::Line, {10, 0, 0})));
    debug->DoNotTransform = true;
    // The second vertex now appears at its own (1, 0, 0) instead of (11, 0, 0), where the object
    // had put it.
    EXPECT_THAT(Drawn().at(2), Is(Kind::Sphere, {1, 0, 0}));
}

TEST_F(QxDebugMeshTest, DrawsBonesWithoutAMesh) {
    Engine::Ref<QxDebugMesh> debug = Spawn<QxDebugMesh>();
    debug->ShowBones = true;
    // Vertices are asked for too, but with no mesh present this must add no shapes.
    debug->ShowVertex = true;
    Engine::SceneObject& hip = Engine::Scene::Create("hip");
    hip.Transform.LocalPosition = {0, 1, 0};
    Engine::SceneObject& knee = Engine::Scene::Create("knee");
    knee.SetParent(&hip);
    // Relative to the hip at height 1, this puts the knee at 0.5 in the world.
    knee.Transform.LocalPosition = {0, -0.5f, 0};
    debug->Object().AddComponent<Engine::SkinnedMeshRenderer>().Bones = {&hip, &knee};

    using Kind = GizmoShape::Kind;
    const auto shapes = Drawn();
    EXPECT_THAT(shapes,
                ElementsAre(Is(Kind::Sphere, {0, 1, 0}), Is(Kind::Sphere, {0, 0.5f, 0}), Is(Kind::Line, {0, 0.5f, 0})));
    // The line runs from the knee to its parent. The hip has no parent and therefore gets only a
    // sphere.
    EXPECT_EQ(shapes[2].To, Vec3(0, 1, 0));
    EXPECT_EQ(shapes[0].Tint, Engine::Colors::Magenta);
}

class QxCollisionFinderHelperTest : public EngineTest {};

TEST_F(QxCollisionFinderHelperTest, LogsEveryContact) {
    Engine::Ref<QxCollisionFinderHelper> helper = Spawn<QxCollisionFinderHelper>();
    Engine::SceneObject& other = Engine::Scene::Create("Wall");
    const Engine::Ref<Engine::Collider> wall = other.AddComponent<Engine::BoxCollider>();

    Engine::Contacts::Notify(helper->Object(), Engine::ContactKind::TriggerEntered, wall);
    Engine::Contacts::Notify(helper->Object(), Engine::ContactKind::CollisionBegan,
                             Engine::Collision{.Other = wall, .Point = {1, 2, 3}});
    const auto lines = log.Take(Engine::LogType::Log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TriggerEntered Wall (Engine::BoxCollider)");
    // Only the start is compared, as the text of a collision goes on after the point.
    EXPECT_THAT(lines[1], testing::StartsWith(
                              "CollisionBegan [Collision other=Wall (Engine::BoxCollider) point=(1.0, 2.0, 3.0)"));

    // Once disabled, the helper must stay silent. The Take above has already removed the first two
    // lines, so the log is empty.
    helper->SetEnabled(false);
    Engine::Contacts::Notify(helper->Object(), Engine::ContactKind::TriggerLeft, wall);
    EXPECT_TRUE(log.Take(Engine::LogType::Log).empty());
}

} // namespace
