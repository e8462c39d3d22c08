/*
 * Refreshes the open match's record by asking the backend for its running games and picking the
 * one with the same id; outside a tutorial, a missing match rejects the promise.
 */
#include "playfield/Data.h"

#include "backend/TApi.h"

#include <algorithm>
#include <stdexcept>

Engine::Promise<> Data::ReloadRunningGame() {
    if (!HasData || !TovaroRunningGame) {
        return Engine::Promise<>::Rejected(std::runtime_error("No running game loaded"));
    }
    // The id is copied into the callback, so the search does not need this object to outlive the
    // request.
    return TApi::ListRunningGames().Then(
        [self = Engine::Ref(this), id = TovaroRunningGame->Id](const std::vector<Tovaro::RunningGame>& games) {
            const auto match = std::ranges::find(games, id, &Tovaro::RunningGame::Id);
            if (match == games.end()) {
                // The tutorial's scripted lobby never lists its own scripted match.
                if (self && self->IsTutorialActive) {
                    return;
                }
                throw std::runtime_error("Could not find loaded running game");
            }
            if (self) {
                self->TovaroRunningGame = *match;
            }
        });
}
