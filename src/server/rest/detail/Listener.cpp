/*
 * Accepts connections, reads whole HTTP requests and sends the replies, all in coroutines on one
 * network thread. Each connection runs `Serve`, which alternates between `Client::Read` and
 * `Exchange`; `Exchange` passes the request to the worker pool, where the handler may block
 * without holding up other connections, and resumes on the network thread to write the reply. On
 * destruction, the destroying thread takes over the network loop and finishes the requests under
 * way.
 */
#include "server/rest/detail/Listener.h"

#include "server/rest/Binding.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Zarn {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using Message = http::request<http::string_body>;

constexpr auto AcceptPause = std::chrono::milliseconds(100);
constexpr std::size_t ReadBufferBytes = 16384;
constexpr std::size_t LongestHeaderText = 200;

HttpRequest ToRequest(Message&& message) {
    HttpRequest request{
        .Method = message.method_string(), .RawUrl = message.target(), .Body = std::move(message.body())};

    const std::size_t mark = request.RawUrl.find('?');
    request.Path = request.RawUrl.substr(0, mark);
    request.Query = mark == std::string::npos ? "" : request.RawUrl.substr(mark + 1);
    if (const std::string_view scheme = "http://"; request.Path.starts_with(scheme)) {
        const std::size_t slash = request.Path.find('/', scheme.size());
        request.Path = slash == std::string::npos ? "/" : request.Path.substr(slash);
    }

    for (const auto& field : message) {
        std::string name = field.name_string();
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string& value = request.Headers[name];
        value.append(value.empty() ? "" : ", ").append(field.value());
    }
    return request;
}

/// A failure's message may quote the client, and must not be able to end its line and start a header.
std::string OneLine(std::string_view text) {
    std::string line(text.substr(0, LongestHeaderText));
    std::ranges::replace_if(
        line, [](char c) { return c < ' ' || c > '~'; }, ' ');
    return line;
}

std::string HeadOf(const HttpResponse& response, bool staysOpen) {
    const std::string_view usualWords = http::obsolete_reason(http::int_to_status(response.StatusCode));
    return fmt::format("HTTP/1.1 {} {}\r\n{}Content-Length: {}\r\nConnection: {}\r\n\r\n", response.StatusCode,
                       OneLine(response.StatusDescription.empty() ? usualWords : response.StatusDescription),
                       response.ContentType.empty() ? "" : "Content-Type: " + OneLine(response.ContentType) + "\r\n",
                       response.Body.size(), staysOpen ? "keep-alive" : "close");
}

/// The answer to a request that could not be read. None when the client has left or stalled.
std::optional<int> RefusalOf(const beast::error_code& error) {
    if (error == http::error::body_limit) {
        return 413;
    }
    if (error == http::error::header_limit) {
        return 431;
    }
    // Parser errors share one category, while timeouts and socket errors belong to others and get
    // no answer. `end_of_stream` is in the parser's category too, but it only means that the
    // client closed between two requests.
    const bool isMalformed = error.category() == make_error_code(http::error::bad_method).category();
    return isMalformed && error != http::error::end_of_stream ? std::optional(400) : std::nullopt;
}

/// One connection. Every step has a deadline, and a step that fails leaves its reason in `Error`.
class Client {
public:
    Client(tcp::socket socket, ClientLimits limits) : stream(std::move(socket)), limits(limits) {
        stream.socket().set_option(tcp::no_delay(true), Error);
        buffer.reserve(ReadBufferBytes);
    }

    beast::error_code Error;

    // Head and body get a deadline each. After an error the returned message is incomplete, so
    // `Error` must be checked before it is used. Bytes that arrive beyond this request stay in
    // `buffer` for the next call, which is why the buffer belongs to the connection and the parser
    // to the request.
    awaitable<Message> Read() {
        http::request_parser<http::string_body> parser;
        parser.body_limit(limits.BodyBytes);
        stream.expires_after(limits.Patience);
        co_await http::async_read_header(stream, buffer, parser, Step());
        // Such a client holds its body back until it sees this interim reply, so reading on
        // without sending it could stall both sides.
        if (!Error && beast::iequals(parser.get()[http::field::expect], "100-continue")) {
            co_await Write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        if (!Error) {
            stream.expires_after(limits.Patience);
            co_await http::async_read(stream, buffer, parser, Step());
        }
        co_return parser.release();
    }

    awaitable<void> Write(std::string_view bytes) {
        stream.expires_after(limits.Patience);
        co_await asio::async_write(stream, asio::buffer(bytes), Step());
    }

    /// Waits for the client to hang up. Closing with input unread would reset the connection and lose the reply.
    awaitable<void> Leave() {
        stream.socket().shutdown(tcp::socket::shutdown_send, Error);
        // Set once for the whole loop, so a client that keeps sending is dropped as well.
        stream.expires_after(limits.Patience);
        // The buffer may hold no more than `ReadBufferBytes`, so it has to be empty for `prepare`
        // to grant that many. Nothing is committed afterwards, and each round overwrites the same
        // space.
        buffer.clear();
        while (!Error) {
            co_await stream.async_read_some(buffer.prepare(ReadBufferBytes), Step());
        }
    }

private:
    // Each awaited step overwrites `Error`, with success too, so a result has to be looked at
    // before the next step begins.
    asio::redirect_error_t<asio::use_awaitable_t<>> Step() { return asio::redirect_error(use_awaitable, Error); }

    beast::tcp_stream stream;
    beast::flat_buffer buffer{ReadBufferBytes};
    ClientLimits limits;
};

/// Everything but `Answer` runs on one thread at a time, so nothing here is locked.
tcp::endpoint Resolve(asio::io_context& io, const std::string& host, std::uint16_t port) {
    if (host == "*") {
        beast::error_code lacksIPv6;
        // Opening a throwaway socket shows whether the machine has IPv6. If so, the one IPv6
        // socket also serves IPv4 clients, because `Bind` turns `v6_only` off.
        tcp::socket(io).open(tcp::v6(), lacksIPv6);
        return {lacksIPv6 ? tcp::v4() : tcp::v6(), port};
    }
    // Of a name with both kinds of address, such as "localhost", every client tries the IPv4 one.
    const auto found = tcp::resolver(io).resolve(host, "0", tcp::resolver::numeric_service);
    const auto v4 =
        std::find_if(found.begin(), found.end(), [](const auto& entry) { return entry.endpoint().address().is_v4(); });
    return {(v4 == found.end() ? found.begin() : v4)->endpoint().address(), port};
}

class BeastListener final : public Listener {
public:
    // The thread starts last. If `Bind` throws, there is no thread yet to join, and the first
    // accept is already queued when the loop begins to run.
    BeastListener(const std::string& host, int port, int workerCount, ClientLimits limits, Handler handler)
        : limits(limits), handler(std::move(handler)), workers(workerCount), acceptor(Bind(io, host, port)),
          port(acceptor.local_endpoint().port()) {
        asio::co_spawn(io, Accept(), asio::detached);
        network = std::thread([this] { io.run(); });
    }

    // The order matters. Once the loop has stopped and its thread is joined, this thread alone may
    // touch the acceptor and the connections. Closing the acceptor makes the replies still to come
    // say "close", and the workers are joined only after the exchanges that need them have
    // finished.
    ~BeastListener() override {
        io.stop();
        network.join();
        acceptor.close();
        FinishExchanges();
        workers.join();
    }

    int Port() const override { return port; }

private:
    awaitable<void> Accept() {
        asio::steady_timer pause(io);
        while (acceptor.is_open()) {
            beast::error_code error;
            tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(use_awaitable, error));
            if (error) {
                // Out of file descriptors, as a rule; trying again at once would spin.
                pause.expires_after(AcceptPause);
                co_await pause.async_wait(use_awaitable);
            } else {
                asio::co_spawn(io, Serve(std::move(socket)), asio::detached);
            }
        }
    }

    awaitable<void> Serve(tcp::socket socket) {
        Client client(std::move(socket), limits);
        for (bool staysOpen = true; staysOpen;) {
            Message message = co_await client.Read();
            if (client.Error) {
                break;
            }
            staysOpen = co_await Exchange(&client, std::move(message));
        }
        // After a refusal `Error` holds the result of writing it, no longer the read error. A
        // refused client that got its answer is thus seen off by `Leave`, like one whose last
        // reply went through, while a lost or stalled one is simply closed.
        if (const std::optional<int> status = RefusalOf(client.Error)) {
            const std::string refusal = HeadOf({.StatusCode = *status}, false);
            co_await client.Write(refusal);
        }
        if (!client.Error) {
            co_await client.Leave();
        }
    }

    /// Has a worker answer the request and sends the reply. Tells whether the connection stays open.
    awaitable<bool> Exchange(Client* client, Message message) {
        // Counted until the reply is written, not just until the handler returns, so that
        // `FinishExchanges` waits for the sending too.
        ++unanswered;
        const bool wantsMore = message.keep_alive();
        const HttpRequest request = ToRequest(std::move(message));
        // The worker reads `request` through a pointer. That holds because this coroutine is
        // suspended, with its locals alive, until the answer is back, and it then resumes on the
        // network loop.
        const HttpResponse response = co_await asio::co_spawn(workers, Answer(&request), use_awaitable);

        // Asked after the handler has run, so a shutdown that began meanwhile still closes the
        // connection.
        const bool staysOpen = wantsMore && acceptor.is_open();
        // A reply to HEAD keeps the Content-Length of the full body but leaves the body out.
        const std::string reply = HeadOf(response, staysOpen) + (request.Method == "HEAD" ? "" : response.Body);
        co_await client->Write(reply);
        --unanswered;
        co_return staysOpen && !client->Error;
    }

    awaitable<HttpResponse> Answer(const HttpRequest* request) const { co_return handler(*request); }

    /// Answers every request that is there to be read whole. The other connections close with `io`.
    void FinishExchanges() {
        // A stopped context runs nothing until it is restarted. While an exchange is open,
        // `run_one` blocks for its next step; otherwise `poll_one` takes only what is ready, which
        // may complete another request and raise the count again. A client that does not take its
        // reply runs into its deadline, so it cannot hold this loop for good.
        io.restart();
        while ((unanswered > 0 ? io.run_one() : io.poll_one()) > 0) {
        }
    }

    const ClientLimits limits;
    const Handler handler;
    asio::thread_pool workers;
    asio::io_context io{1};
    tcp::acceptor acceptor;
    const int port;
    // Changed only by coroutines on `io`, and read by the destructor after the network thread has
    // ended, so it needs no atomic.
    int unanswered = 0;
    std::thread network;
};

} // namespace

tcp::acceptor Bind(asio::io_context& io, const std::string& host, int port) {
    const auto failure = [&](std::string_view why) {
        return std::runtime_error(fmt::format("cannot listen on {}:{}: {}", host, port, why));
    };
    if (host.empty() || !std::in_range<std::uint16_t>(port)) {
        throw failure("not an address");
    }
    try {
        const tcp::endpoint endpoint = Resolve(io, host, static_cast<std::uint16_t>(port));
        tcp::acceptor acceptor(io, endpoint.protocol());
        // On POSIX systems this lets a restarted server bind its port while old connections still
        // linger in TIME_WAIT.
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        if (endpoint.address().is_v6()) {
            acceptor.set_option(asio::ip::v6_only(false));
        }
        acceptor.bind(endpoint);
        acceptor.listen();
        return acceptor;
    } catch (const beast::system_error& error) {
        // A failed name lookup ends up here as well as a failed bind, so callers see one kind of
        // message for both.
        throw failure(error.code().message());
    }
}

std::unique_ptr<Listener> Listener::Open(const std::string& host, int port, int workers, ClientLimits limits,
                                         Handler handler) {
    return std::make_unique<BeastListener>(host, port, workers, limits, std::move(handler));
}

} // namespace Zarn
