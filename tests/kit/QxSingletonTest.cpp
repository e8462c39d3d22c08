#include "kit/QxSingleton.h"

#include "kit/QxListedBehaviour.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;

struct Lazy : QxSingleton<Lazy> {};
struct Lasting : QxSingletonPersistent<Lasting> {};
struct Placed : QxSingletonManuallyCreated<Placed> {};
struct Listed : QxListedBehaviour<Listed> {};

using ComponentBases = EngineTest;

TEST_F(ComponentBases, ALazySingletonIsFoundOrMadeHidden) {
    const Ref<Lazy> inScene = Spawn<Lazy>();
    EXPECT_EQ(Lazy::Instance(), inScene);

    DestroyNow(inScene->Object());
    const Ref<Lazy> made = Lazy::Instance();
    EXPECT_EQ(made->Object().Flags, HideFlags::HideAndDontSave);
    EXPECT_EQ(Lazy::Instance(), made);
}

TEST_F(ComponentBases, APersistentSingletonOutlastsScenesAndDuplicates) {
    Ref<Lasting> first;
    Ref<Lasting> duplicate;
    Scene::Register("asks early", [&] { first = Lasting::Instance(); });
    Scene::Register("brings another", [&] { duplicate = Spawn<Lasting>(); });

    Scene::Load("asks early");
    Scene::Load("brings another");
    Frame();

    EXPECT_EQ(first->Object().Name, "Lasting");
    EXPECT_EQ(Lasting::Instance(), first);
    EXPECT_FALSE(duplicate);
}

TEST_F(ComponentBases, APlacedSingletonIsNeverMadeAndKeepsTheFirst) {
    EXPECT_FALSE(Placed::Instance());
    const Ref<Placed> first = Spawn<Placed>();
    const Ref<SceneObject> second = Spawn<Placed>()->Object();
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Placed::Instance().Get(), &*first);

    DestroyNow(first->Object());
    EXPECT_FALSE(Placed::Instance());
}

TEST_F(ComponentBases, ListedInstancesGoByTheirObjectsOwnSwitch) {
    const Ref<Listed> off = Spawn<Listed>();
    const Ref<Listed> gone = Spawn<Listed>();
    const Ref<Listed> belowOff = off->Object().AddChild("child").AddComponent<Listed>();
    off->Object().SetActive(false);
    DestroyNow(gone->Object());

    EXPECT_THAT(Listed::InstancesAll().ToVector(), ElementsAre(off, belowOff));
    EXPECT_THAT(Listed::Instances().ToVector(), ElementsAre(belowOff));
    EXPECT_EQ(Listed::_instances.Count(), 2);
}
