/*
 * Builds small trees of objects and checks which hooks their components get, in which order, and
 * when objects really go away. Most tests follow one pattern: change the scene, run a frame, then
 * compare the journal, which the probes fill with entries such as `a.OnEnable`. The frame matters
 * because `Destroy` only marks its target, which lives on until the frame ends, while `DestroyNow`
 * acts on the spot. `Ref` handles show from outside whether a target is still alive.
 */
#include "engine/core/Scene.h"

#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Matchers.h"
#include "support/Probe.h"

using namespace Engine;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

struct Scenes : EngineTest {
    // The object's name is read when the hook runs, so the note shows who was called, and that the
    // object could still be reached.
    Probe& AddProbe(SceneObject& object) {
        return object.AddComponent<Probe>([events = journal](Probe& probe, const std::string& hook) {
            events.Note(probe.Object().Name + "." + hook);
        });
    }

    Journal journal;
};

} // namespace

TEST_F(Scenes, HooksComeInTheDocumentedOrder) {
    // No hook runs while the tree is being built: "built" comes first, then `OnCreated` for the
    // whole tree, and only then the first `OnEnable`. A component can thus rely on its neighbours
    // being created when it is enabled.
    SceneObject& a = Scene::Instantiate({"a", [&](SceneObject& root) {
                                             AddProbe(root);
                                             AddProbe(root.AddChild("b"));
                                             journal.Note("built");
                                         }});
    EXPECT_EQ(journal.Take(), "built a.OnCreated b.OnCreated a.OnEnable b.OnEnable");

    // Posted work runs at the beginning of the frame, even before `Start`.
    MainLoop::Post(journal.Noting("posted"));
    Frame();
    EXPECT_EQ(journal.Take(), "posted a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate");

    a.SetActive(false);
    Frame();
    // Disabled while its object is inactive, this probe has already had its `OnDisable` and gets
    // no second one; activating the object then wakes only `b`.
    a.GetComponent<Probe>()->SetEnabled(false);
    a.SetActive(true);
    EXPECT_EQ(journal.Take(), "a.OnDisable b.OnDisable b.OnEnable");

    Destroy(a);
    Frame();
    // The marked tree still gets its last frame. `a` was disabled before, so it goes straight to
    // `OnTeardown`, and `b` does not repeat its `Start`.
    EXPECT_EQ(journal.Take(), "b.Update b.LateUpdate a.OnTeardown b.OnDisable b.OnTeardown");
}

// `OnCreated` itself is held back until the object is first active. The probe on `off` never gets
// that far, so it has no `OnTeardown` either.
TEST_F(Scenes, AComponentSleepsUntilItsObjectIsActive) {
    SceneObject& off = Scene::Create("off");
    off.SetActive(false);
    SceneObject& rescued = off.AddChild("rescued");
    AddProbe(off);
    AddProbe(rescued);
    Frame();
    EXPECT_FALSE(Scene::Find<Probe>());

    Destroy(off);
    // Leaving the marked parent before the frame ends saves the child, and also makes it active
    // for the first time.
    rescued.SetParent(nullptr);
    Frame();
    EXPECT_EQ(journal.Take(), "rescued.OnCreated rescued.OnEnable rescued.Start rescued.Update rescued.LateUpdate");
    EXPECT_EQ(&Scene::Find<Probe>()->Object(), &rescued);
}

TEST_F(Scenes, AFailingHookIsLoggedAndTheFrameGoesOn) {
    Spawn<Probe>([](Probe&, const std::string& hook) {
        if (hook == "Update") {
            throw std::runtime_error("broken");
        }
    });
    AddProbe(Scene::Create("next"));
    // Drops the notes from the creation, so that only the frame is compared.
    journal.Take();

    Frame();

    // The exception is caught at the hook that threw it, and the object behind it still gets its
    // complete frame.
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("broken"));
    EXPECT_EQ(journal.Take(), "next.Start next.Update next.LateUpdate");
}

TEST_F(Scenes, ARefDiesWithItsTargetAndStaysDead) {
    const Ref<Probe> probe = Spawn<Probe>();
    const Ref<SceneObject> object = probe->Object();

    // Destroys the component alone; its object lives on and just no longer finds it.
    Destroy(probe);
    EXPECT_TRUE(probe) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_FALSE(object->GetComponent<Probe>());

    Destroy(object);
    Frame();
    Spawn<Probe>(); // Takes over the counters of the dead.
    // A recycled place must not bring an old handle back to life, or it would quietly refer to a
    // stranger.
    EXPECT_FALSE(probe);
    // Converting a dead handle to a base type gives a dead handle, without touching the target.
    EXPECT_FALSE(Ref<Component>(probe));
    EXPECT_EQ(object, nullptr);
    // Following a handle throws whether its target has died or, as in the next line, there was
    // none.
    EXPECT_THROW(probe->Object(), MissingObjectError);
    EXPECT_THROW(*Ref<SceneObject>(), MissingObjectError);
}

// Combines seven hooks with four ways to destroy, 28 cases in all. In each, the object must
// outlast the running hook and be torn down exactly once.
TEST_F(Scenes, AnyHookMayDestroyItsOwnObjectOrItsParent) {
    const std::vector<std::function<void(Probe&)>> ways = {
        [](Probe& probe) { Destroy(probe); },
        [](Probe& probe) { Destroy(probe.Object()); },
        [](Probe& probe) { DestroyNow(probe.Object()); },
        [](Probe& probe) { DestroyNow(probe.Object().Root()); },
    };
    for (const std::string when :
         {"OnCreated", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnTeardown"}) {
        for (const auto& destroy : ways) {
            SCOPED_TRACE(when);
            int teardowns = 0;
            const Ref<SceneObject> parent = Scene::Create();
            const Ref<SceneObject> child = parent->AddChild("child");
            const Ref<Probe> probe = child->AddComponent<Probe>([&](Probe& self, const std::string& hook) {
                if (hook == when) {
                    destroy(self);
                }
                // Runs after `destroy`, so it reads the object even when `DestroyNow` was called a
                // moment ago from this same hook.
                EXPECT_EQ(self.Object().Name, "child");
                teardowns += hook == "OnTeardown";
            });
            Frame();
            // An ordinary frame calls neither `OnDisable` nor `OnTeardown`, so in those cases
            // nothing has been destroyed yet.
            EXPECT_EQ(bool(probe), when == "OnDisable" || when == "OnTeardown");

            // Brings on the two remaining hooks. In the other cases the handle is already dead,
            // and destroying it again must do nothing.
            Destroy(child);
            Frame();
            EXPECT_FALSE(probe);
            EXPECT_EQ(teardowns, 1);
            // The last way destroys the root and with it the parent, whose handle is then empty.
            EXPECT_TRUE(!parent || parent->ChildCount() == 0);
        }
    }
}

TEST_F(Scenes, TheHierarchyRefusesCyclesAndBadIndexes) {
    SceneObject& root = Scene::Create();
    SceneObject& leaf = root.AddChild("mid").AddChild("leaf");

    EXPECT_EQ(root.FindChild("mid/leaf").Get(), &leaf);
    // A path starts at the direct children, and a plain name is not searched for further down.
    EXPECT_FALSE(root.FindChild("leaf"));
    // The new parent is a descendant, so the move would close a circle.
    EXPECT_THROW(root.SetParent(leaf), InvalidOperationError);
    // The only child has index 0, so 1 is the first index past the end.
    EXPECT_THROW(root.Child(1), IndexOutOfRangeError);
    EXPECT_THROW(root.Child(-1), IndexOutOfRangeError);
}

TEST_F(Scenes, TransformsCombineDownTheHierarchy) {
    SceneObject& parent = Scene::Create();
    parent.Transform.LocalPosition = {10, 0, 0};
    parent.Transform.LocalRotation = AngleAxis(90, Forward);
    parent.Transform.LocalScale = Vec3(2);
    SceneObject& child = parent.AddChild("child");
    child.Transform.LocalPosition = {1, 0, 0};
    // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to
    // (0, 2, 0) and moves to (10, 2, 0).
    EXPECT_THAT(child.Transform.Position(), IsNear(Vec3(10, 2, 0)));

    child.SetParent(nullptr, Keep::World);
    // The freed child has taken over the scale of 2 and the rotation, so one unit to the right
    // ends two units higher, at y = 2 + 2 = 4.
    EXPECT_THAT(child.Transform.TransformPoint(Right), IsNear(Vec3(10, 4, 0)));
    // The way back must undo this exactly: the parent's share is taken out again and the first
    // local values return.
    child.SetParent(parent, Keep::World);
    EXPECT_THAT(child.Transform.LocalPosition, IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(child.Transform.LocalScale, IsNear(Vec3(1)));
    EXPECT_TRUE(IsSameRotation(child.Transform.LocalRotation, NoRotation));

    // A scale of zero cannot be divided out to find a local position, so the result falls back to
    // zero.
    parent.Transform.LocalScale = Vec3(0);
    child.Transform.SetPosition({1, 2, 3});
    EXPECT_EQ(child.Transform.LocalPosition, Vec3(0)) << "and not infinite";
}

TEST_F(Scenes, CallsByNameReachActiveObjectsWithAFittingReceiver) {
    SceneObject& top = Scene::Create("top");
    SceneObject& mid = top.AddChild("mid");
    SceneObject& low = mid.AddChild("low");
    SceneObject& off = mid.AddChild("off");
    for (SceneObject* object : {&top, &mid, &low, &off}) {
        // Each object answers with its own name, so the journal shows whom a call reached and in
        // which order.
        object->AddComponent<Probe>().Receive("Ping", journal.Noting(object->Name));
    }
    off.SetActive(false);
    mid.GetComponent<Probe>()->Receive<int>("Count", [&](int count) { journal.Note(std::to_string(count)); });

    EXPECT_TRUE(mid.Call("Ping"));
    // Adds "mid low": `off` is a descendant as well, but it is inactive and is passed over.
    EXPECT_TRUE(mid.Call("Ping", Reach::SelfAndDescendants));
    // Adds "mid top". A receiver without parameters takes the call and ignores the argument.
    EXPECT_TRUE(mid.Call("Ping", Reach::SelfAndAncestors, "ignored"));
    EXPECT_TRUE(mid.Call("Count", Reach::Self, 7));
    EXPECT_EQ(journal.Take(), "mid mid low mid top 7");

    EXPECT_FALSE(off.Call("Ping"));
    // The types must match: a `double` is not converted to the `int` that the receiver expects,
    // and the call reports that nobody took it.
    EXPECT_FALSE(mid.Call("Count", Reach::Self, 7.0));
    EXPECT_FALSE(mid.Call("Unknown"));
}

TEST_F(Scenes, LoadReplacesAndLoadAdditiveAdds) {
    for (const std::string name : {"first", "second", "overlay"}) {
        // The probe is disabled at once, which leaves only `OnCreated` and `OnTeardown` in the
        // journal.
        Scene::Register(name, [this, name] { AddProbe(Scene::Create(name)).SetEnabled(false); });
    }
    Scene::Load("first");
    // Belongs to the scene loaded last, although its builder did not make it, and goes when that
    // scene is replaced.
    const Ref<SceneObject> later = Scene::Create();
    const Ref<SceneObject> kept = Scene::Create();
    kept->SurvivesSceneChanges = true;

    Scene::LoadAdditive("overlay");
    Scene::Unload("overlay");
    // The same name can be loaded again right after its unloading; the old copy is torn down
    // before the new one is created.
    Scene::LoadAdditive("overlay");
    Frame();
    EXPECT_EQ(journal.Take(), "first.OnCreated overlay.OnCreated overlay.OnTeardown overlay.OnCreated");
    Scene::Unload("overlay");
    Frame();
    EXPECT_EQ(journal.Take(), "overlay.OnTeardown");

    // An unknown name throws before anything is unloaded, so the current scene stays whole.
    EXPECT_THROW(Scene::Load("unknown"), ArgumentError);
    EXPECT_TRUE(later);
    Scene::Load("second");
    // `Load` takes effect at once, with no frame in between, and tears the old scene down before
    // it builds the new one.
    EXPECT_EQ(journal.Take(), "first.OnTeardown second.OnCreated");
    EXPECT_FALSE(later);
    EXPECT_TRUE(kept);
}

TEST_F(Scenes, AFailedBuildLeavesNothingBehind) {
    const Template broken{"broken", [&](SceneObject& root) {
                              AddProbe(root);
                              // Thrown when the probe is already attached. The half-built tree is
                              // removed without any hook, since none had run yet.
                              throw std::runtime_error("no art");
                          }};
    EXPECT_THROW(Scene::Instantiate(broken), std::runtime_error);
    AddProbe(Scene::Create("next"));

    EXPECT_EQ(journal.Take(), "next.OnCreated next.OnEnable");
    // The one active component is the probe on `next`.
    EXPECT_THAT(Scene::ActiveComponents(), SizeIs(1));
}

TEST_F(Scenes, TheCountTakesInactiveObjectsAndLeavesOutTheDestroyed) {
    const auto counts = [] {
        const Scene::Population population = Scene::Count();
        return std::pair{population.Objects, population.Components};
    };
    // Counts are compared with this starting point, so the test does not depend on an empty scene.
    const auto before = counts();
    SceneObject& root = Scene::Create("root");
    SceneObject& hidden = root.AddChild("hidden");
    hidden.SetActive(false);
    AddProbe(hidden);
    Probe& loose = AddProbe(root);
    // Two objects and two probes, with the inactive `hidden` and its probe included.
    EXPECT_EQ(counts(), std::pair(before.first + 2, before.second + 2));

    Destroy(loose);
    Frame();
    EXPECT_EQ(counts(), std::pair(before.first + 2, before.second + 1));
    // Takes `hidden` along with its probe, which brings both counts back to the start.
    Destroy(root);
    Frame();
    EXPECT_EQ(counts(), before);
}
