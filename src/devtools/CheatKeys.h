#pragma once

#include "engine/core/SceneObject.h"

/// Puts the developer's keys on the game's scene: `Cheat` for the test accounts and the database, and `UITest` on the
/// catalogue's default board. Only for the developer's mode, since F12 wipes the local database.
void AddDeveloperKeys(Engine::SceneObject& scene);

/// Whether the developer's keys may act: not while a field has the keyboard, since the keys are then the player's
/// typing, and not while a tutorial runs, which has keys of its own and whose panel would stay over the lobby.
bool AreDeveloperKeysFree();
