#include "kit/QxSceneObjectExtension.h"

#include "engine/graphics/Mesh.h"
#include "kit/QxAssert.h"
#include "kit/QxSceneMarkers.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

using namespace Engine;
using namespace QxSceneObjectExtension;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct Hierarchy : EngineTest {
    ObjectRef top = Scene::Create("Top");
    ObjectRef mid = CreateChild(top, "Mid");
    ObjectRef leaf = CreateChild(mid, "Leaf");
    ObjectRef twin = CreateChild(top, "Leaf");
};

} // namespace

TEST_F(Hierarchy, IsSearchedAndWalkedDepthFirst) {
    mid->SetActive(false);
    mid->Tag = "tag";

    EXPECT_THAT(EnumSceneObjectsDeep(top).ToVector(), ElementsAre(top, mid, leaf, twin));
    EXPECT_THAT(EnumChildsDeep(top).ToVector(), ElementsAre(mid, leaf, twin));
    EXPECT_EQ(FindChildByNameDeep(top, "Top"), top);
    EXPECT_EQ(FindChildByNameDeep(top, "Leaf"), leaf);
    EXPECT_FALSE(FindChildByNameDeep(top, "Lea"));
    EXPECT_EQ(FindChildBySubstringInName(top, "ea"), leaf);

    EXPECT_EQ(FindParentByName(leaf, "Top"), top);
    EXPECT_FALSE(FindParentByName(leaf, "Leaf"));
    EXPECT_TRUE(HasParentWithName(leaf, "Leaf"));
    EXPECT_TRUE(CompareTagUpwards(leaf, "tag") && !CompareTagUpwards(twin, "tag"));
    EXPECT_TRUE(IsChildOfParent(mid, mid) && !IsChildOfParent(mid, leaf));

    mid->Name = "";
    EXPECT_EQ(PrintPathToRoot(leaf), "Top.?.Leaf");
    EXPECT_EQ(PrintPathToRoot(nullptr), "");
}

TEST_F(Hierarchy, ComponentsAreWalkedEverywhereButRemovedOnlyWhereActive) {
    const Ref<QxNote> shown = EnsureComponent<QxNote>(twin);
    const Ref<QxNote> second = twin->AddComponent<QxNote>();
    const Ref<QxNote> hidden = EnsureComponent<QxNote>(leaf);
    mid->SetActive(false);
    EXPECT_EQ(EnsureComponent<QxNote>(twin), shown);

    VisitComponentsDeep<QxNote>(top, [](QxNote& note) { note.Text += "deep"; });
    VisitComponentsInDirectChildren<QxNote>(top, [](QxNote& note) { note.Text += " direct"; });
    EXPECT_THAT((std::vector{hidden->Text, shown->Text, second->Text}), ElementsAre("deep", "deep direct", "deep"));

    RemoveAllComponentsOfType<QxNote>(top);
    Frame();
    EXPECT_THAT(EnumComponentsDeep<QxNote>(top).ToVector(), ElementsAre(hidden));
    EXPECT_THAT(EnumComponentsDeep<QxNote>(nullptr).ToVector(), IsEmpty());
}

TEST_F(Hierarchy, ChildrenAreMadeOnDemandAndRemovedAtTheEndOfTheFrame) {
    int made = 0;
    EXPECT_EQ(GetOrCreateChild(top, "Mid/Leaf", [&](SceneObject&) { ++made; }), leaf);
    EXPECT_EQ(GetOrCreateChild(top, "New", [&](SceneObject&) { ++made; })->Parent(), top);
    EXPECT_EQ(made, 1);

    DestroyChildWithName(top, "Leaf");
    Application().IsEditor = true;
    DestroyChildWithName(top, "Mid/Leaf");
    EXPECT_TRUE(twin && !leaf);

    RemoveAllChildren(top);
    EXPECT_EQ(top->ChildCount(), 3);
    Frame();
    EXPECT_EQ(top->ChildCount(), 0);
}

TEST_F(Hierarchy, AMeshCentreIsInWorldSpace) {
    EXPECT_THROW(GetAABBMeshCenter(leaf), std::runtime_error);

    top->Transform.LocalScale = Vec3(2);
    leaf->AddComponent<MeshFilter>().Mesh.Vertices = {{1, 1, 0}, {2, 1, 0}, {5, 3, 0}};
    EXPECT_THAT(GetAABBMeshCenter(leaf), IsNear(Vec3(6, 4, 0)));
}

TEST(QxAssert, LogsInDebugBuildsAndVanishesFromOthers) {
    LogCapture log;
    int evaluated = 0;
    QX_ASSERT(++evaluated == 1, "holds");
    QX_ASSERT(false, "broken");
    QX_ASSERT(false);

    if (QxAssert::IsEnabled) {
        EXPECT_THAT(log.Take(LogType::Error), ElementsAre("ASSERTION FAILED: broken", "ASSERTION FAILED"));
    }
    EXPECT_EQ(evaluated, QxAssert::IsEnabled ? 1 : 0);
}
