#include "kit/QxMessenger.h"

#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/Probe.h"

using namespace Engine;
using QxMessenger::AddListener;
using QxMessenger::Broadcast;

namespace {

struct MessageBus : EngineTest {
    Journal journal;
    Ref<SceneObject> owner = Scene::Create();
};

} // namespace

TEST_F(MessageBus, CallsOnlyListenersWithTheVerySameTypes) {
    AddListener("m", owner, journal.Noting("none"));
    AddListener<int>("m", owner, journal.Noting("int"));
    AddListener<int>("m", owner, {});
    AddListener<long>("m", owner, journal.Noting("long"));
    AddListener<int&>("m", owner, [](int& value) { ++value; });
    AddListener<int, std::string>("m", owner, [&](int, std::string text) { journal.Note(text.append("!")); });
    AddListener<int, std::string>("m", owner, [&](int, const std::string& text) { journal.Note(text); });
    QxMessenger::Link<int, std::string>("link", owner, "m");

    int counter = 0;
    Broadcast("m");
    Broadcast("M");
    Broadcast<int>("m", counter);
    Broadcast<int&>("m", counter);
    Broadcast("link");
    Broadcast<int, std::string>("link", 1, "copy");

    EXPECT_EQ(journal.Take(), "none int copy! copy");
    EXPECT_EQ(counter, 1);
}

TEST_F(MessageBus, ListenersAddedDuringABroadcastHearIt) {
    AddListener("m", owner, [&] {
        for (int i = 0; i < 100; ++i) {
            AddListener<int>("m", owner, {});
        }
        AddListener("m", owner, journal.Noting("added"));
        journal.Note("first");
    });
    AddListener("m", owner, journal.Noting("second"));

    Broadcast("m");

    EXPECT_EQ(journal.Take(), "first second added");
}

TEST_F(MessageBus, AListenerMayDestroyItselfAndBroadcastAgain) {
    const Ref<SceneObject> brief = Scene::Create();
    auto captured = std::make_shared<std::string>("brief");
    const std::weak_ptr<std::string> watch = captured;
    AddListener("m", brief, [&, name = std::move(captured)] {
        DestroyNow(brief);
        Broadcast("m");
        journal.Note(*name);
    });
    AddListener("m", owner, journal.Noting("a"));
    AddListener("m", owner, journal.Noting("b"));

    Broadcast("m");
    EXPECT_EQ(journal.Take(), "a b brief a b");

    AddListener("m", brief, journal.Noting("dead"));
    const Ref<Probe> component = owner->AddComponent<Probe>();
    AddListener("m", component, journal.Noting("dead"));
    Destroy(component);
    Frame();
    Broadcast("m");
    EXPECT_EQ(journal.Take(), "a b");
    EXPECT_TRUE(watch.expired()) << "the dead listener is purged";
}

TEST_F(MessageBus, AFailureEndsTheBroadcastAndCleanupEndsAll) {
    AddListener("broken", owner, [] { throw std::runtime_error("broken"); });
    AddListener("broken", owner, journal.Noting("unreached"));
    EXPECT_THROW(Broadcast("broken"), std::runtime_error);

    AddListener("m", owner, QxMessenger::Cleanup);
    AddListener("m", owner, journal.Noting("last"));
    Broadcast("m");
    Broadcast("m");
    Broadcast("broken");
    EXPECT_EQ(journal.Take(), "last");
}
