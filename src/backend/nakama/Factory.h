#pragma once

#include "backend/BackendAbstract.h"
#include "backend/nakama/NakamaClient.h"

#include <memory>

namespace Factory {

/// The backend of the game server at that address, with its key. Nothing is sent yet.
std::unique_ptr<Tovaro::BackendAbstract> BootstrapMain(const Tovaro::Game& game, const Nakama::ClientConfig& server);

} // namespace Factory
