/*
 * Routes HTTP requests to handlers registered by method and path pattern. `Start` opens a listener
 * that calls `Answer` for each request; `Answer` goes through the overridable `processRequest` to
 * the matching handler or the 404 page, and returns what is to be sent. Workers read the routes
 * without a lock, which is why the list must be complete before `Start`.
 */
#include "server/rest/BasicRestServer.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "server/rest/detail/Listener.h"

#include <re2/re2.h>

#include <algorithm>
#include <utility>

namespace Zarn {
namespace {

constexpr int MostThreads = 1024;

std::unique_ptr<const RE2> Compile(const std::string& pattern) {
    RE2::Options options(RE2::Quiet);
    // A path is any bytes, and "." must match them all.
    options.set_encoding(RE2::Options::EncodingLatin1);
    auto compiled = std::make_unique<const RE2>(pattern, options);
    if (!compiled->ok()) {
        throw Engine::ArgumentError(fmt::format("bad route \"{}\": {}", pattern, compiled->error()));
    }
    return compiled;
}

} // namespace

struct BasicRestServer::Route {
    std::string Method;
    std::unique_ptr<const RE2> Pattern;
    ProcessRequest Processor;
};

BasicRestServer::BasicRestServer(int maxThreads, ClientLimits limits) : maxThreads(maxThreads), limits(limits) {
    if (maxThreads < 1 || maxThreads > MostThreads) {
        throw Engine::ArgumentOutOfRangeError(
            fmt::format("a server has 1 to {} threads, not {}", MostThreads, maxThreads));
    }
}

BasicRestServer::~BasicRestServer() {
    Stop();
}

void BasicRestServer::AddRoute(const std::string& method, const std::string& pathRegExp, ProcessRequest processor) {
    if (method != "GET" && method != "POST" && method != "PUT" && method != "DELETE") {
        return;
    }
    // Compares the pattern texts, so two different patterns that match the same path can coexist,
    // and the one added first wins.
    const auto isSame = [&](const Route& route) {
        return route.Method == method && route.Pattern->pattern() == pathRegExp;
    };
    if (std::ranges::any_of(routes, isSame)) {
        throw Engine::ArgumentError(fmt::format("the route {} \"{}\" has already been added", method, pathRegExp));
    }
    routes.push_back({method, Compile(pathRegExp), std::move(processor)});
}

void BasicRestServer::Start(const std::string& host, int port) {
    // `boundPort` is set only after a successful open, and `Stop` does not reset it. A failed
    // start can therefore be tried again, but a stopped server cannot be started again.
    if (boundPort != 0) {
        throw Engine::InvalidOperationError("a server starts only once");
    }
    listener = Listener::Open(host, port, maxThreads, limits, std::bind_front(&BasicRestServer::Answer, this));
    boundPort = listener->Port();
}

void BasicRestServer::Stop() {
    // Destroying the listener does the waiting. A second call finds null and does nothing, so the
    // destructor may follow an explicit `Stop`.
    listener.reset();
}

void BasicRestServer::processRequest(const HttpRequest& request, HttpResponse& response) {
    if (const Route* route = findRoute(request)) {
        route->Processor(request, response);
    } else {
        showNotFound(response);
    }
}

void BasicRestServer::showNotFound(HttpResponse& response) {
    response = {.StatusCode = 404, .StatusDescription = "Not Found", .ContentType = "text/html"};
    response.WriteString("<h1>Requested Document Not Found</h1>");
}

const BasicRestServer::Route* BasicRestServer::findRoute(const HttpRequest& request) const {
    const auto found = std::ranges::find_if(routes, [&](const Route& route) {
        // The match may lie anywhere in the path: "/games" also takes "/old/games/7" unless the
        // pattern is anchored with ^ and $.
        return route.Method == request.Method && RE2::PartialMatch(request.Path, *route.Pattern);
    });
    return found == routes.end() ? nullptr : &*found;
}

HttpResponse BasicRestServer::Answer(const HttpRequest& request) {
    try {
        HttpResponse response;
        processRequest(request, response);
        return response;
    } catch (...) {
        // The response being filled was local to the try block, so half-written output is dropped
        // with it.
        Engine::Log::Error("{} {} failed: {}", request.Method, request.Path, Engine::Failure::Current().Message());
        return {.StatusCode = 500};
    }
}

} // namespace Zarn
