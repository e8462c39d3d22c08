#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

/// The developer's account keys: F1 to F6 switch to the test accounts of the settings, signing each up on its first
/// use, and F12 logs out and wipes the database of the backend inside the game. They wait while the player types and
/// while a tutorial runs.
class Cheat : public Engine::Component {
public:
    /// Logs out, then signs the account up, which fails once it exists, and logs in by mail either way.
    static Engine::Routine CoSwitchUser(std::string userName, std::string mail, std::string password);
    /// Logs out, and, when the game plays on the backend inside it, deletes its database and seeds it anew.
    static void Reset();

private:
    void Update() override;
};
