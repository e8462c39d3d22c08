#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

/// What the developer's scene "play" has in place of a lobby: it signs the device's player in to the backend inside
/// the game, making an account the first time, and opens the player's first match, asking for one against a random
/// opponent when there is none. Once a turn is sent it waits for the opponent and opens the match again.
class QuickMatch : public Engine::Component {
private:
    void Start() override;
    void OnTeardown() override;

    void SignIn();
    /// The match of that id, or the first that goes on.
    void Open(std::string gameId = {});
    Engine::Routine WaitForTheOpponent(std::string gameId);
};
