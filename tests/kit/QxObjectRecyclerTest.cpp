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

TEST_F(Recycling, DepositingAllChildrenPassesOverThoseThatStay) {
    const Ref<SceneObject> stranger = table->AddChild("stranger");
    const auto deposited = RowUnder(table);
    const auto orphan = RowUnder(table);
    const auto first = RowUnder(table);
    const auto second = RowUnder(table);
    QxObjectRecycler::DepositObject(deposited, false);
    orphan->GetComponent<QxObjectRecyclerDepositMe>()->Recycler = nullptr;

    QxObjectRecycler::DepositAllChilds(table, true);

    EXPECT_THAT(table->Children(), ElementsAre(stranger, deposited, orphan));
    EXPECT_THAT(recycler->Object().Children(), ElementsAre(first, second));
    EXPECT_THAT(recycler->EnumAll().ToVector(), ElementsAre(deposited, first, second));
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
