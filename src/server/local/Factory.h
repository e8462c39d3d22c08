#pragma once

#include "server/local/BackendLocal.h"

#include <memory>

namespace Factory {

/// The backend inside the process, for `--backend local`. Its data lies in the application's persistent data folder.
std::unique_ptr<Tovaro::BackendLocal> BootstrapLocal(const Tovaro::Game& game,
                                                     Tovaro::BackendLocal::ValidationProcess validator);

} // namespace Factory
