#include "kit/QxObjectRecycler.h"

#include "engine/core/Errors.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Matchers.h"
#include "support/Probe.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct Recycling : EngineTest {
    Ref<SceneObject> RowUnder(Ref<SceneObject> parent) {
        const Ref<SceneObject> made = recycler->GetObject(row);
        made->SetParent(parent);
        return made;
    }

    Journal journal;
    Ref<QxObjectRecycler> recycler = Spawn<QxObjectRecycler>();
    Ref<SceneObject> table = Scene::Create();
    Template row{"Row", [this](SceneObject& object) {
                     auto& probe = object.AddComponent<Probe>();
                     probe.Receive("OnDeposit", journal.Noting("deposit"));
                     probe.Receive("OnRestart", journal.Noting("restart"));
                 }};
};

} // namespace

TEST_F(Recycling, HandsOutTheOldestLivingDepositOfTheGroup) {
    const auto destroyed = RowUnder(table);
    const auto reused = RowUnder(table);
    for (const auto& object : {destroyed, reused, reused}) {
        QxObjectRecycler::DepositObject(object, false);
    }
    EXPECT_FALSE(reused->IsActive());
    DestroyNow(destroyed);

    EXPECT_NE(recycler->GetObject("Other", row), reused);
    EXPECT_EQ(recycler->GetObjectAt("Row", {1, 2, 3}, NoRotation, Template{"Unused"}), reused);
    EXPECT_NE(recycler->GetObject(row), reused);
    EXPECT_EQ(journal.Take(), "deposit deposit restart");
    EXPECT_TRUE(reused->IsActive());
    EXPECT_EQ(reused->Parent(), table);
    EXPECT_THAT(reused->Transform.Position(), IsNear(Vec3(1, 2, 3)));

    EXPECT_THROW(QxObjectRecycler::DepositObject(table, false), InvalidOperationError);
}

// Moved under the recycler or left in place, the same children are deposited and the same are passed over.
TEST_F(Recycling, DepositingAllChildrenPassesOverThoseThatStay) {
    for (const bool reparent : {true, false}) {
        SCOPED_TRACE(reparent);
        const Ref<SceneObject> parent = Scene::Create();
        const Ref<SceneObject> stranger = parent->AddChild("stranger");
        const auto deposited = RowUnder(parent);
        const auto orphan = RowUnder(parent);
        const auto first = RowUnder(parent);
        const auto second = RowUnder(parent);
        QxObjectRecycler::DepositObject(deposited, false);
        orphan->GetComponent<QxObjectRecyclerDepositMe>()->Recycler = nullptr;

        ASSERT_NO_THROW(QxObjectRecycler::DepositAllChilds(parent, reparent));

        EXPECT_TRUE(stranger->IsActive());
        EXPECT_TRUE(orphan->IsActive());
        EXPECT_FALSE(first->IsActive());
        EXPECT_FALSE(second->IsActive());
        if (reparent) {
            EXPECT_THAT(parent->Children(), ElementsAre(stranger, deposited, orphan));
            EXPECT_THAT(recycler->Object().Children(), ElementsAre(first, second));
        } else {
            EXPECT_THAT(parent->Children(), ElementsAre(stranger, deposited, orphan, first, second));
        }
        EXPECT_THAT(recycler->EnumAllByGroup("Row").ToVector(), testing::IsSupersetOf({deposited, first, second}));
    }
}

TEST_F(Recycling, DepositsWholeSubtreesAndAfterADelay) {
    const auto outer = RowUnder(table);
    const auto inner = RowUnder(outer);
    const auto late = RowUnder(nullptr);
    QxObjectRecycler::DepositObject(late, 1.0f, false);
    Frame(0.5);
    EXPECT_THAT(recycler->EnumAllByGroup("Row").ToVector(), IsEmpty());

    QxObjectRecycler::DespositAllChilds(table, false);
    Frame(0.5);
    EXPECT_THAT(recycler->EnumAllByGroup("Row").ToVector(), ElementsAre(outer, inner, late));
}

TEST_F(Recycling, TheLastUnmarkedRecyclerIsTheSharedOne) {
    Scene::Instantiate(
        {"private", [](SceneObject& object) { object.AddComponent<QxObjectRecycler>().IsNotSingleton = true; }});
    EXPECT_EQ(QxObjectRecycler::Instance, recycler);
}
