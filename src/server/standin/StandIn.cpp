#include "server/standin/StandIn.h"

#include "server/standin/Api.h"
#include "server/standin/Database.h"
#include "server/standin/Hub.h"
#include "server/standin/LuaRuntime.h"
#include "server/standin/Tokens.h"
#include "server/standin/detail/Network.h"

namespace StandIn {

struct Server::Parts {
    explicit Parts(const ServerOptions& options)
        : database(options.DataFolder / "standin.sqlite"), tokens(options.DataFolder / "token.key"),
          procedures(options.Modules, options.Workers, database, hub),
          api({.ServerKey = options.ServerKey,
               .TokenExpirySeconds = options.TokenExpirySeconds,
               .DataFolder = options.DataFolder,
               .Env = options.Env},
              database, tokens, procedures, hub),
          network(Network::Open({.Host = options.Host,
                                 .Port = options.Port,
                                 .Workers = options.Workers,
                                 .PingEvery = options.PingEvery,
                                 .PongWithin = options.PongWithin},
                                api, hub)) {}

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

int Server::Port() const {
    return parts->network->Port();
}

} // namespace StandIn
