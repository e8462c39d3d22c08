/*
 * Makes the client first, then the backend that owns it; the server key is also passed separately.
 */
#include "backend/nakama/Factory.h"

#include "backend/nakama/BackendNakama.h"

namespace Factory {

std::unique_ptr<Tovaro::BackendAbstract> BootstrapMain(const Tovaro::Game& game, const Nakama::ClientConfig& server) {
    return std::make_unique<Tovaro::BackendNakama>(game, Nakama::MakeClient(server), server.ServerKey);
}

} // namespace Factory
