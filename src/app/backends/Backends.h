#pragma once

#include "backend/TApi.h"

/// Puts the facade on the backend that the game was started with, with the settings in force.
namespace Backends {

/// The backend inside the process, refereed by the validation service's own code; its data lies in the
/// application's persistent data folder. Tracking goes to the settings' `TrackUrl`, or nowhere. The tutorial's
/// wrapper goes around it.
TApi::Backends MakeLocal(const Tovaro::Game& game);

void StartLocal();

} // namespace Backends
