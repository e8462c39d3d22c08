#include "server/validation/ValidationServer.h"

#include "backend/StringSerializationAPI.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "server/rest/BasicRestServer.h"
#include "server/validation/Scheduler.h"

#include <fmt/core.h>

#include <chrono>
#include <future>
#include <optional>
#include <utility>

using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using Tovaro::Scheduler;
using Zarn::HttpRequest;
using Zarn::HttpResponse;

namespace {

/// How much of a request's body its log line keeps: enough for any real command, while a caller who sends megabytes
/// cannot fill the log.
constexpr std::size_t LoggedBodyBytes = 4096;

/// The body for the log line: the first `LoggedBodyBytes`, cut before a character rather than inside one, and how
/// much was left out.
std::string ForTheLog(std::string_view body) {
    if (body.size() <= LoggedBodyBytes) {
        return std::string(body);
    }
    std::size_t kept = LoggedBodyBytes;
    while (kept > 0 && (static_cast<unsigned char>(body[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return fmt::format("{}... ({} more bytes cut)", body.substr(0, kept), body.size() - kept);
}

void Show404(const HttpRequest& request, HttpResponse& response) {
    response = {.StatusCode = 404, .StatusDescription = "Not Found"};
    response.WriteString("empty!!!");
    Engine::Log::Info("{}", request.RawUrl);
}

} // namespace

class ValidationServer::MiniRestServer {
public:
    MiniRestServer(ProcessCall process, Tovaro::Game game, int threads)
        : process(std::move(process)), game(std::move(game)), server(threads) {}

    /// The workers that stopping waits for are themselves waiting for this thread, so it goes on serving them.
    ~MiniRestServer() {
        const auto stopped = std::async(std::launch::async, [this] { server.Stop(); });
        while (stopped.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            Scheduler::RunPending();
        }
    }

    int Start(const std::string& host, int port) {
        server.AddRoute("POST", "/exec$", std::bind_front(&MiniRestServer::PostExec, this));
        for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
            server.AddRoute(method, "/(.*)$", Show404);
        }
        server.Start(host, port);
        return server.Port();
    }

private:
    void PostExec(const HttpRequest& request, HttpResponse& response) const {
        try {
            const std::string body = GetRequestPostData(request);
            Engine::Log::Info("POSTEXEC {} {}", request.RawUrl, ForTheLog(body));
            const auto command = StringSerializationAPI::Deserialize<std::optional<JsonRequest>>(body);
            // A body of null is as unreadable as any other that holds no request.
            if (!command) {
                throw Engine::MissingArgumentError("the body holds no request");
            }
            response.WriteString(StringSerializationAPI::Serialize(AwaitMainThread(*command)));
        } catch (...) {
            const auto failure = Engine::Failure::Current();
            Engine::Log::Exception(failure);
            response = {.StatusCode = 500, .StatusDescription = failure.Message()};
        }
    }

    /// The result is empty when the call fails.
    JsonResult AwaitMainThread(const JsonRequest& command) const {
        const auto reply = std::make_shared<std::promise<JsonResult>>();
        auto awaited = reply->get_future();
        Scheduler::OnMainThread([this, &command, reply] {
            JsonResult result;
            Engine::Log::Guard([&] { result = process(command, game); });
            reply->set_value(std::move(result));
        });
        return awaited.get();
    }

    const ProcessCall process;
    const Tovaro::Game game;
    Zarn::BasicRestServer server;
};

ValidationServer::ValidationServer() = default;
ValidationServer::~ValidationServer() = default;

int ValidationServer::Start(const std::string& host, int port, ProcessCall process, Tovaro::Game game, int threads) {
    Scheduler::Setup();
    server = std::make_unique<MiniRestServer>(std::move(process), std::move(game), threads);
    return server->Start(host, port);
}
