#include "kit/QxDIResolve.h"

#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::ThrowsMessage;

struct Needy : Component {};
struct Needed : Component {};

using DependencyLookup = EngineTest;

TEST_F(DependencyLookup, SearchesOutwardsThenEverywhere) {
    SceneObject& elsewhere = Scene::Create();
    SceneObject& parent = Scene::Create();
    SceneObject& secondOffer = Scene::Create();
    SceneObject& firstOffer = Scene::Create();
    SceneObject& own = parent.AddChild("own");
    auto& requester = own.AddComponent<Needy>();
    own.AddComponent<QxDIContainer>().References = {firstOffer, secondOffer};

    // Each newcomer is nearer than all before it.
    SceneObject& inactive = Scene::Create();
    inactive.AddComponent<Needed>();
    inactive.SetActive(false);
    EXPECT_THAT([&] { QxDIResolve::Get<Needed>(requester); },
                ThrowsMessage<std::runtime_error>("could not resolve dependency Needed on own (Needy)"));
    Ref<Needed> filled;
    for (SceneObject* holder : {&elsewhere, &parent, &secondOffer, &firstOffer, &own}) {
        const Ref<Needed> nearest = holder->AddComponent<Needed>();
        EXPECT_EQ(QxDIExtensions::DIResolve<Needed>(requester), nearest);
        QxDIResolve::Fill(requester, filled);
    }
    EXPECT_EQ(&filled->Object(), &elsewhere) << "a filled slot is left alone";
}

TEST_F(DependencyLookup, WaitsAndWarnsUntilTheDependencyComes) {
    auto& requester = Scene::Create("own").AddComponent<Needy>();
    std::vector<Ref<Needed>> delivered;
    const auto deliver = [&](Ref<Needed> found) { delivered.push_back(found); };
    Ref<Needed> slot;

    QxDIResolve::TryToFillNowOrLater(requester, slot, deliver);
    Frames(598);
    EXPECT_THAT(log.Take(LogType::Warning), IsEmpty());
    Frame();
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("still waiting for dependency Needed in own (Needy)"));

    const Ref<Needed> needed = Spawn<Needed>();
    Frames(2);
    QxDIResolve::TryToFillNowOrLater(requester, slot, deliver);
    EXPECT_THAT(delivered, ElementsAre(needed));
    EXPECT_EQ(slot, needed);
}
