/*
 * Builds the local backend for one game, moves the validator into it and gives the caller sole
 * ownership.
 */
#include "server/local/Factory.h"

#include <utility>

namespace Factory {

std::unique_ptr<Tovaro::BackendLocal> BootstrapLocal(const Tovaro::Game& game,
                                                     Tovaro::BackendLocal::ValidationProcess validator) {
    return std::make_unique<Tovaro::BackendLocal>(game, std::move(validator));
}

} // namespace Factory
