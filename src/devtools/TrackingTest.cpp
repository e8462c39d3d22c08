/*
 * Holds two things that do not depend on each other: a routine that sends a usage event at a
 * steady pace, and a function that builds a small match in progress without loading a map.
 */
#include "devtools/TrackingTest.h"

#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <memory>
#include <vector>

VornCore::Gameplay Test::TestStart() {
    using VornCore::FieldType;
    VornCore::GameState state(5, 5, 4);
    state.SetField(1, 1, FieldType::FinishPlayer0).SetField(3, 3, FieldType::FinishPlayer1);
    // Together with the two finishes, these seven squares fill the block where x and y run from 1
    // to 3. Other squares stay as the constructor left them.
    for (const Vector2i normal : {Vector2i{2, 1}, Vector2i{3, 1}, Vector2i{1, 2}, Vector2i{2, 2}, Vector2i{3, 2},
                                  Vector2i{1, 3}, Vector2i{2, 3}}) {
        state.SetField(normal.x, normal.y, FieldType::Normal);
    }
    const auto p0 = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "0", .Name = "p0"});
    const auto p1 = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "1", .Name = "p1"});
    state.players = {p0, p1};
    // The same p0 object is a seat, the player to move and the local player, so the match opens on
    // this device's turn.
    state.activePlayer = p0;
    state.pieces[0] = {.owner = VornCore::Owner::Player0, .pos = {2, 1}};
    state.pieces[1] = {.owner = VornCore::Owner::Player0, .pos = {2, 2}};
    state.pieces[2] = {.owner = VornCore::Owner::Player1, .pos = {2, 3}};
    state.pieces[3] = {.owner = VornCore::Owner::Player1, .pos = {1, 3}};
    VornCore::Gameplay driver;
    driver.State = std::move(state);
    driver.LocalPlayers = std::vector{p0};
    return driver;
}

void Test::Start() {
    StartRoutine(Run());
}

Engine::Routine Test::Run() {
    // Otherwise a program in the background slows to BackgroundFrameRate, and the wait below could
    // end up to a frame late. The setting holds for the whole program, not just this component.
    Engine::Application().RunInBackground = true;
    while (true) {
        Engine::Log::Info("track");
        TApi::Track("map", "ev", "match", Version::Nr);
        co_yield Engine::WaitSeconds{5};
    }
}
