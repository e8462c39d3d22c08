/*
 * Holds a table of small scenes and makes them loadable by name. `Register` passes each entry's
 * builder to the scene system without running it; the builder later creates the scene through
 * `Sole` or `Brief` and sets up its component. Whether a scene ends by itself depends on an
 * `EndWhenDone` component, which polls a condition and quits the main loop. Each name stands both
 * in the table and in its builder, so a renaming has to change the two together.
 */
#include "devtools/DeveloperScenes.h"

#include "devtools/Bag.h"
#include "devtools/EndWhenDone.h"
#include "devtools/GlickoTest.h"
#include "devtools/MapSelector.h"
#include "devtools/QxTest.h"
#include "devtools/TestCompression.h"
#include "devtools/TestProm.h"
#include "devtools/TovaroExample.h"
#include "devtools/TovaroTest.h"
#include "devtools/TrackingTest.h"
#include "engine/core/Log.h"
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
    // Without a condition no `EndWhenDone` is added, and the scene runs until it is stopped, as
    // "promise-test" and "tracking-test" do.
    if (isDone) {
        // The closure holds an `Engine::Ref` and tests it before use. A component that is gone
        // counts as done, so the program still ends.
        object.AddComponent<EndWhenDone>().IsDone = [found = Engine::Ref<T>(component), isDone] {
            return !found || isDone(*found);
        };
    }
    return component;
}

// The fields must be set before the component's `Start` runs, because its routine checks the
// matching interval first and throws on the default of 0.
void BuildSimulator() {
    GlickoTest& test = Sole<GlickoTest>("rating-simulator", [](const GlickoTest& done) { return done.IsFinished; });
    test.whitePlayerAdvantage = 0;
    test.IsLogging = true;
    test.ShowPlayers = true;
    test.ShowMatches = true;
    // Two days in steps of ten minutes, matched every half hour.
    test.MatchMakingRounds = 288;
    // Ten tries a round at the default `RequestChance` of 0.1 give about one request a round, so
    // roughly 288 over the whole run.
    test.MatchMakingRequestsPerRound = 10;
    test.MinutesPerStep = 10;
    // With steps of 10 minutes, matching falls on every third round, beginning with round 0.
    test.MatchMakingTimeoutInMin = 30;
    test.MatchMakingThreshold = 0.5f;
}

void BuildArena() {
    AiArena& arena = Sole<AiArena>("arena", [](const AiArena& done) { return done.ArenaIsClosed; });
    arena.RepeatsForDraw = 3;
    arena.concurrentGames = 4;
    // The help text in `All` speaks of a dozen matches, so it changes along with this number.
    arena.gamesToPlay = 12;
    arena.Fields = SOFields::Load();
}

// For components that do all their work at the start. Being generic, it converts to the condition
// type of whichever component `Sole` is given.
const auto Always = [](const auto&) { return true; };

/// A scene that ends after its first frame.
EndWhenDone& Brief(std::string_view name) {
    auto& end = Engine::Scene::Create(std::string(name)).AddComponent<EndWhenDone>();
    end.IsDone = [] { return true; };
    return end;
}

// `EndWhenDone` is also the component the routine runs on, as the scene has no other. The scene's
// end does not depend on the chain, which never completes.
void BuildPromiseChain() {
    Brief("promise-chain-test").StartRoutine(TestProm::Test1());
}

void BuildHandMadeBoard() {
    Brief("hand-made-board-test");
    Engine::Log::Info("{}", VornCore::GameState::ToJson(Test::TestStart().State));
}

} // namespace

// The list is built on the first call and lives until the program ends, so pointers and references
// into it stay valid. Fields follow the order name, help, needs backend, builder.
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
        {"promise-chain-test", "logs a chain of promises whose second step waits for ever", false, BuildPromiseChain},
        {"tracking-test", "sends a usage event every five seconds", true, [] { Sole<Test>("tracking-test"); }},
        {"hand-made-board-test", "logs a small board set up square by square", false, BuildHandMadeBoard},
        {"tovaro-example", "an empty scene that holds a place", false,
         [] { Sole<TovaroExample>("tovaro-example", Always); }},
        {"compression-test", "an empty scene that holds a place", false,
         [] { Sole<TestCompression>("compression-test", Always); }},
        {"kit-test", "drains a queue and logs it", false, [] { Sole<QxTest>("kit-test", Always); }},
        {"bag-test", "draws eleven colours from a bag of five of each", false,
         [] { Sole<Bag>("bag-test", Always).IsTestActive = true; }},
        {"map-selector-test", "chooses the next board 2001 times", false,
         [] { Sole<MapSelector>("map-selector-test", Always).IsTestActive = true; }},
    };
    return scenes;
}

const Entry* Find(std::string_view name) {
    // Both calls of `All` return the same vector, which is what makes comparing `found` with its
    // end valid.
    const auto found = std::ranges::find(All(), name, &Entry::Name);
    return found == All().end() ? nullptr : &*found;
}

void Register() {
    for (const Entry& scene : All()) {
        Engine::Scene::Register(std::string(scene.Name), scene.Build);
    }
}

} // namespace DeveloperScenes
