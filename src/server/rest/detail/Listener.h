#pragma once

#include "server/rest/ClientLimits.h"
#include "server/rest/HttpMessages.h"

#include <functional>
#include <memory>
#include <string>

namespace Zarn {

/// The sockets and threads of a server. Destroying it waits until the requests that had arrived are answered.
class Listener {
public:
    /// Runs on a worker thread and does not raise.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    static std::unique_ptr<Listener> Open(const std::string& host, int port, int workers, ClientLimits limits,
                                          Handler handler);

    virtual ~Listener() = default;

    virtual int Port() const = 0;
};

} // namespace Zarn
