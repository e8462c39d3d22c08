#include "devtools/DeveloperScenes.h"

#include "devtools/Bag.h"
#include "devtools/EndWhenDone.h"
#include "devtools/GlickoTest.h"
#include "devtools/MapSelector.h"
#include "devtools/QxTest.h"
#include "devtools/TestProm.h"
#include "devtools/TovaroTest.h"
#include "devtools/TrackingTest.h"
#include "engine/core/Scene.h"
#include "rules/SOFields.h"
#include "server/validation/AiArena.h"

#include <algorithm>

namespace DeveloperScenes {
namespace {

/// The scene's one object, with `T` on it, ending the program once `isDone` holds for it.
template <class T>
T& Sole(std::string_view name, std::function<bool(const T&)> isDone = {}) {
    Engine::SceneObject& object = Engine::Scene::Create(std::string(name));
    T& component = object.AddComponent<T>();
    if (isDone) {
        object.AddComponent<EndWhenDone>().IsDone = [found = Engine::Ref<T>(component), isDone] {
            return !found || isDone(*found);
        };
    }
    return component;
}

void BuildSimulator() {
    GlickoTest& test = Sole<GlickoTest>("rating-simulator", [](const GlickoTest& done) { return done.IsFinished; });
    test.whitePlayerAdvantage = 0;
    test.IsLogging = true;
    test.ShowPlayers = true;
    test.ShowMatches = true;
    // Two days in steps of ten minutes, matched every half hour.
    test.MatchMakingRounds = 288;
    test.MatchMakingRequestsPerRound = 10;
    test.MinutesPerStep = 10;
    test.MatchMakingTimeoutInMin = 30;
    test.MatchMakingThreshold = 0.5f;
}

void BuildArena() {
    AiArena& arena = Sole<AiArena>("arena", [](const AiArena& done) { return done.ArenaIsClosed; });
    arena.RepeatsForDraw = 3;
    arena.concurrentGames = 4;
    arena.gamesToPlay = 12;
    arena.Fields = SOFields::Load();
}

const auto Always = [](const auto&) { return true; };

} // namespace

const std::vector<Entry>& All() {
    static const std::vector<Entry> scenes{
        {"rating-simulator", "rates matches of two players, then simulates two days of matchmaking requests", false,
         BuildSimulator},
        {"arena", "plays bots of random styles against each other until a dozen matches have ended, and tallies them",
         false, BuildArena},
        {"backend-test", "logs in to the backend inside the game with the settings' test account, and out again", false,
         [] { Sole<TovaroTest>("backend-test", [](const TovaroTest& done) { return done.IsDone; }); }},
        {"promise-test", "logs the steps of two chained promises, then the pending promises every frame", false,
         [] { Sole<TestProm>("promise-test"); }},
        {"tracking-test", "sends a usage event every five seconds", true, [] { Sole<Test>("tracking-test"); }},
        {"kit-test", "drains a queue and logs it", false, [] { Sole<QxTest>("kit-test", Always); }},
        {"bag-test", "draws eleven colours from a bag of five of each", false,
         [] { Sole<Bag>("bag-test", Always).IsTestActive = true; }},
        {"map-selector-test", "chooses the next board 2001 times", false,
         [] { Sole<MapSelector>("map-selector-test", Always).IsTestActive = true; }},
    };
    return scenes;
}

const Entry* Find(std::string_view name) {
    const auto found = std::ranges::find(All(), name, &Entry::Name);
    return found == All().end() ? nullptr : &*found;
}

void Register() {
    for (const Entry& scene : All()) {
        Engine::Scene::Register(std::string(scene.Name), scene.Build);
    }
}

} // namespace DeveloperScenes
