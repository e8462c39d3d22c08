#pragma once

#include "server/rest/ClientLimits.h"
#include "server/rest/HttpMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zarn {

class Listener;

/// Runs on a worker thread, beside other handlers. If it raises, the failure is logged and the client gets 500.
using ProcessRequest = std::function<void(const HttpRequest&, HttpResponse&)>;

/// A small HTTP server: each request goes to the first route of its method whose pattern is found in its path.
///
/// One thread does all reading and writing and the workers see only whole requests, so a slow or idle client holds
/// no worker. A class that overrides anything calls `Stop` in its own destructor.
class BasicRestServer {
public:
    explicit BasicRestServer(int maxThreads, ClientLimits limits = {});
    virtual ~BasicRestServer();

    /// Only before `Start`. A method other than "GET", "POST", "PUT" and "DELETE" is ignored; a pattern that is
    /// malformed, or that the method already has, is an `ArgumentError`.
    void AddRoute(const std::string& method, const std::string& pathRegExp, ProcessRequest processor);

    /// The host "*" is every local address, and port 0 any free port. Raises when it cannot listen there.
    void Start(const std::string& host, int port);

    /// The port that `Start` bound.
    int Port() const { return boundPort; }

    /// Ends accepting, and returns once the requests that had arrived are answered. Not for a handler to call.
    void Stop();

protected:
    virtual void processRequest(const HttpRequest& request, HttpResponse& response);
    virtual void showNotFound(HttpResponse& response);

private:
    struct Route;

    const Route* findRoute(const HttpRequest& request) const;
    HttpResponse Answer(const HttpRequest& request);

    int maxThreads;
    ClientLimits limits;
    int boundPort = 0;
    std::vector<Route> routes;
    std::unique_ptr<Listener> listener;
};

} // namespace Zarn
