/*
 * Checks whom observable values and lists call, when, and with what. Registering calls the
 * observer at once with the present state, so a journal starts with a note that no assignment
 * caused. After that a value reports only real changes, while a list reports each assignment
 * together with the list before it.
 */
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "widgets/ListObserving.h"
#include "widgets/ValueObserving.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

class Observing : public EngineTest {
protected:
    Journal journal;
};

// Puts no separator between items: {1, 2} gives "[12]" and an empty list "[]".
std::string Joined(std::span<const int> list) {
    std::string text;
    for (const int item : list) {
        text += std::to_string(item);
    }
    return "[" + text + "]";
}

} // namespace

TEST_F(Observing, AValueIsHeardAtRegistrationAndWhenItChanges) {
    ValueObserving<std::optional<std::string>> name;
    name.RegisterObserver([&](const auto& value) { journal.Note(value.value_or("none")); });
    name.set(std::nullopt);
    name.set("ada");
    name.set("ada");
    name.set(std::nullopt);

    EXPECT_EQ(journal.Take(), "none ada none");
}

TEST_F(Observing, ANotificationGoesToThoseRegisteredWhenItBegan) {
    ValueObserving<int> value;
    // Declared ahead because the first observer captures it. It is read only when 1 is seen, and
    // by then it holds the id.
    std::string second;
    const std::string first = value.RegisterObserver([&](int seen) {
        journal.Note("first:" + std::to_string(seen));
        if (seen == 1) {
            value.RemoveObserver(second);
            value.RegisterObserver([&](int heard) { journal.Note("late:" + std::to_string(heard)); });
        }
    });
    second = value.RegisterObserver([&](int seen) { journal.Note("second:" + std::to_string(seen)); });
    EXPECT_EQ(journal.Take(), "first:0 second:0");

    value.set(1);
    // "late" is called by its own registration, inside the first observer and so before "second",
    // which is still called though just removed. The running notification does not call "late"
    // again.
    EXPECT_EQ(journal.Take(), "first:1 late:1 second:1");
    value.set(2);
    EXPECT_EQ(journal.Take(), "first:2 late:2");
    // An unknown id is ignored.
    value.RemoveObserver("not an id");
}

TEST_F(Observing, AnObserverTiedToAGoneObjectIsSkippedThenDropped) {
    ValueObserving<int> value;
    const Engine::Ref<Engine::SceneObject> scope = Engine::Scene::Create();
    value.RegisterObserverScoped(scope, journal.Noting("scoped"));
    value.RegisterObserver(journal.Noting("free"));
    Engine::Destroy(*scope);
    Frame();
    // Discards the two notes made at registration.
    journal.Take();

    value.set(1);
    value.set(2);
    EXPECT_EQ(journal.Take(), "free free");
}

TEST_F(Observing, EveryListAssignmentIsHeardWithTheListBefore) {
    ListObserving<int> list;
    list.RegisterObserver([&](auto previous, auto current) { journal.Note(Joined(previous) + Joined(current)); });
    list.set({1, 2});
    list.set({1, 2});
    EXPECT_EQ(journal.Take(), "[][] [][12] [12][12]");

    list.set({3});
    list.RegisterObserver([&](auto previous, auto current) { journal.Note(Joined(previous) + Joined(current)); });
    EXPECT_EQ(journal.Take(), "[12][3] [12][3]");
}
