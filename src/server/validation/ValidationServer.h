#pragma once

#include "backend/Game.h"
#include "server/validation/Protocol.h"

#include <functional>
#include <memory>
#include <string>

/// The validation protocol over HTTP. Workers read and write the JSON; the commands run on the main thread, one at a
/// time. Made, started and destroyed on the main thread.
class ValidationServer {
public:
    using ProcessCall = std::function<Tovaro::JsonResult(const Tovaro::JsonRequest&, const Tovaro::Game&)>;

    ValidationServer();

    /// Runs the commands of the requests that have arrived, and waits for their replies to leave.
    ~ValidationServer();

    /// Returns the port that was bound, which is any free one for 0. Raises when it cannot listen there.
    int Start(const std::string& host, int port, ProcessCall process, Tovaro::Game game, int threads);

private:
    class MiniRestServer;

    std::unique_ptr<MiniRestServer> server;
};
