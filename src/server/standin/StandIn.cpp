/*
 * Builds the database, token signer, hub, Lua procedures, request handler and network in
 * dependency order behind one opaque pointer, so constructing a `Server` starts it and destroying
 * it takes the parts down in reverse.
 */
#include "server/standin/StandIn.h"

#include "server/standin/Api.h"
#include "server/standin/Database.h"
#include "server/standin/Hub.h"
#include "server/standin/LuaRuntime.h"
#include "server/standin/Tokens.h"
#include "server/standin/detail/Network.h"

namespace StandIn {

namespace {

/// The folder holds password hashes, mail addresses and the token key: only its owner may look inside.
const std::filesystem::path& Private(const std::filesystem::path& folder) {
    // True only when the folder was just made, so an existing folder keeps the permissions it
    // already has.
    if (std::filesystem::create_directories(folder)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    return folder;
}

} // namespace

struct Server::Parts {
    explicit Parts(const ServerOptions& options)
        : folder(Private(options.DataFolder)), database(folder / "standin.sqlite"), tokens(folder / "token.key"),
          procedures(options.Modules, options.Workers, database, hub),
          api({.ServerKey = options.ServerKey,
               .TokenExpirySeconds = options.TokenExpirySeconds,
               .DataFolder = options.DataFolder,
               .Env = options.Env,
               .AvatarsOnly = options.AvatarsOnly},
              database, tokens, procedures, hub),
          network(Network::Open({.Host = options.Host,
                                 .Port = options.Port,
                                 .Workers = options.Workers,
                                 .PingEvery = options.PingEvery,
                                 .PongWithin = options.PongWithin},
                                api, hub)) {}

    // Members are built from top to bottom whatever the initializer list says, so each must stay
    // below those it is handed: `folder` before the two files in it, `database` and `hub` before
    // `procedures`, and those with `tokens` before `api`.
    std::filesystem::path folder;
    Database database;
    TokenSigner tokens;
    Hub hub;
    LuaRuntime procedures;
    Api api;
    /// Last, so that it goes first.
    std::unique_ptr<Network> network;
};

Server::Server(const ServerOptions& options) : parts(std::make_unique<Parts>(options)) {}

Server::~Server() = default;

// The port really bound, which differs from the option when that was 0.
int Server::Port() const {
    return parts->network->Port();
}

} // namespace StandIn
