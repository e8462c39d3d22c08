#pragma once

#include "engine/core/SceneObject.h"

/// Puts the developer's keys on the game's scene: `Cheat` for the test accounts and the database, and `UITest` on the
/// catalogue's default board. Only for the developer's mode, since F12 wipes the local database.
void AddDeveloperKeys(Engine::SceneObject& scene);
