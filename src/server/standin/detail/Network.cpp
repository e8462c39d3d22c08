/*
 * Serves HTTP and WebSocket connections with coroutines on one network thread, and hands the work
 * of answering to a thread pool. Each connection loops over read, answer and write; a request for
 * `/ws` leaves that loop for good and becomes a socket with a reader, a keep-alive timer and a
 * writer that runs when there is something to send. Socket state is touched on the network thread
 * alone, which is why it has no locks: other threads reach a socket by posting to the
 * `io_context`. Shutdown stops the network thread first, then waits for the workers, then clears
 * the hub.
 */
#include "server/standin/detail/Network.h"

#include "server/rest/Binding.h"
#include "server/standin/Api.h"
#include "server/standin/Hub.h"
#include "server/standin/Tokens.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <deque>
#include <thread>

namespace StandIn {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The time allowed for reading one request, counting the idle wait on a kept-alive connection, and
// again for writing its answer.
constexpr auto Patience = std::chrono::seconds(30);
constexpr std::size_t LargestRequest = 1 << 20;
constexpr std::size_t LargestSocketMessage = 4096;
/// A socket whose client reads nothing is dropped once this much waits for it.
constexpr std::size_t LongestOutbox = 4096;

/// One WebSocket. Everything but `Send` and `Close` runs on the network thread.
class SocketPeer final : public Peer, public std::enable_shared_from_this<SocketPeer> {
public:
    SocketPeer(websocket::stream<beast::tcp_stream> stream, asio::io_context& io) : ws(std::move(stream)), io(io) {}

    void Send(std::string text) override {
        // Posting even from the network thread keeps messages in the order they were sent. The
        // captured pointer keeps the peer alive until the handler has run.
        asio::post(io, [self = shared_from_this(), text = std::move(text)]() mutable {
            if (self->isClosing) {
                return;
            }
            // Counts messages, not bytes, and leaves out the one being written.
            if (self->outbox.size() >= LongestOutbox) {
                self->Drop();
                return;
            }
            self->outbox.push_back(std::move(text));
            self->Flush();
        });
    }

    void Close(int code, std::string reason) override {
        asio::post(io, [self = shared_from_this(), code, reason = std::move(reason)] {
            if (!self->isClosing) {
                // Later calls to `Send` are ignored, but messages already queued still go out
                // before the close frame. Only the first `Close` sets the code and reason.
                self->isClosing = true;
                self->closeCode = code;
                self->closeReason = reason;
                self->Flush();
            }
        });
    }

    /// Tears the connection down at once.
    void Drop() {
        // Closing the TCP stream makes pending reads and writes finish with an error. That ends
        // `ReadFrames`, and `Upgrade` then tells the hub, so callers of `Drop` need not.
        isClosing = true;
        outbox.clear();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).close();
    }

    websocket::stream<beast::tcp_stream> ws;
    Clock::time_point lastPong = Clock::now();
    // Never goes back to false. Once set, `Send` discards its text, and the keep-alive and read
    // loops end at their next check.
    bool isClosing = false;

private:
    // A WebSocket stream takes one write at a time, so `isWriting` lets a single `WriteAll` run;
    // that one also picks up whatever is queued while it works.
    void Flush() {
        if (!isWriting) {
            isWriting = true;
            asio::co_spawn(io, WriteAll(shared_from_this()), asio::detached);
        }
    }

    // Takes the pointer by value, so the coroutine's frame owns a share of the peer for as long as
    // a write is pending.
    static awaitable<void> WriteAll(std::shared_ptr<SocketPeer> self) {
        beast::error_code error;
        while (!self->outbox.empty() && !error) {
            // Moved into the frame because the buffer must outlive the write, while `Drop` may
            // clear the queue in the meantime.
            const std::string text = std::move(self->outbox.front());
            self->outbox.pop_front();
            self->ws.text(true);
            co_await self->ws.async_write(asio::buffer(text), asio::redirect_error(use_awaitable, error));
        }
        // A `closeCode` of 0 means that no closing handshake was asked for, as after `Drop`, or
        // that it has already begun.
        if (!error && self->isClosing && self->closeCode != 0 && self->ws.is_open()) {
            const websocket::close_reason reason(static_cast<websocket::close_code>(self->closeCode),
                                                 self->closeReason);
            self->closeCode = 0;
            co_await self->ws.async_close(reason, asio::redirect_error(use_awaitable, error));
        }
        if (error) {
            self->Drop();
        }
        // When the socket is neither closing nor failed, nothing suspends between finding the
        // queue empty and this line. A posted `Send` therefore cannot slip in between and leave
        // its message stranded.
        self->isWriting = false;
    }

    asio::io_context& io;
    std::deque<std::string> outbox;
    bool isWriting = false;
    int closeCode = 0;
    std::string closeReason;
};

class BeastNetwork final : public Network {
public:
    // The port is bound before the thread exists, so a failure there leaves nothing to stop, and
    // `port` holds the system's choice when 0 was asked for. At least two workers run, even with
    // `Workers` at 1.
    BeastNetwork(const NetworkSettings& settings, Api& api, Hub& hub)
        : settings(settings), api(api), hub(hub), workers(std::max(2, settings.Workers)),
          acceptor(Zarn::Bind(io, settings.Host, settings.Port)), port(acceptor.local_endpoint().port()) {
        // Spawned before the thread starts: `run` returns at once when the context has no work.
        asio::co_spawn(io, Accept(), asio::detached);
        network = std::thread([this] { io.run(); });
    }

    ~BeastNetwork() override {
        asio::post(io, [this] { acceptor.close(); });
        // `run` returns after the handler it is in, and suspended coroutines are not resumed.
        io.stop();
        network.join();
        // Waits for calls already handed over. They hold pointers into coroutine frames that
        // belong to `io`, so those frames must outlive them.
        workers.join();
        // The sockets belong to `io`, and must go before it does.
        hub.Clear();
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
                pause.expires_after(std::chrono::milliseconds(100));
                co_await pause.async_wait(asio::redirect_error(use_awaitable, error));
            } else {
                // Sends small replies at once instead of letting TCP hold them back to fill a
                // packet.
                socket.set_option(tcp::no_delay(true), error);
                asio::co_spawn(io, Serve(beast::tcp_stream(std::move(socket))), asio::detached);
            }
        }
    }

    static HttpAsk ToAsk(const http::request<http::string_body>& request, const tcp::endpoint& client) {
        // A listener for both IP versions sees an IPv4 client as an IPv6-mapped address.
        // Unwrapping it gives that client the same text on either kind of listener.
        HttpAsk ask{.Method = std::string(request.method_string()),
                    .Body = request.body(),
                    .ClientIp = client.address().is_v4() || !client.address().to_v6().is_v4_mapped()
                                    ? client.address().to_string()
                                    : client.address().to_v6().to_v4().to_string(),
                    .ClientPort = std::to_string(client.port())};
        const std::string target(request.target());
        const std::size_t mark = target.find('?');
        // `/a?b=c` gives the path `/a` and the query `b=c`. Without a question mark `substr` takes
        // the whole target. Nothing is percent-decoded here.
        ask.Path = target.substr(0, mark);
        ask.Query = mark == std::string::npos ? "" : target.substr(mark + 1);
        for (const auto& field : request) {
            std::string name(field.name_string());
            std::ranges::transform(name, name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Names are lower-cased, so look them up that way. A repeated header is joined in
            // order of arrival: `a` and then `b` become `a, b`.
            std::string& value = ask.Headers[name];
            value.append(value.empty() ? "" : ", ").append(field.value());
        }
        return ask;
    }

    awaitable<void> Serve(beast::tcp_stream stream) {
        beast::flat_buffer buffer;
        beast::error_code error;
        // Fails when the client has already gone, and the loop is then skipped.
        tcp::endpoint client = stream.socket().remote_endpoint(error);
        while (!error) {
            // A parser serves a single message, so each request gets a new one. `buffer` lives
            // outside the loop because it may already hold the start of the next request.
            http::request_parser<http::string_body> parser;
            parser.body_limit(LargestRequest);
            stream.expires_after(Patience);
            co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
            if (error) {
                // Only errors of the HTTP parser are answered, such as a malformed request or a
                // body over 1,048,576 bytes. A client that hung up, a timeout or a broken
                // connection ends without a reply.
                if (error != http::error::end_of_stream &&
                    error.category() == make_error_code(http::error::bad_method).category()) {
                    const std::string refusal =
                        "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                    co_await asio::async_write(stream, asio::buffer(refusal),
                                               asio::redirect_error(use_awaitable, error));
                }
                break;
            }
            http::request<http::string_body> request = parser.release();
            HttpAsk ask = ToAsk(request, client);
            // The stream is moved away here, so this coroutine must return without touching it
            // again.
            if (ask.Path == "/ws" && websocket::is_upgrade(request)) {
                co_await Upgrade(std::move(stream), std::move(request), std::move(ask));
                co_return;
            }
            // The coroutine sleeps while a worker answers and then resumes on the network thread,
            // which serves other connections meanwhile. The next request is read only after this
            // reply, so answers keep the order of the requests.
            const HttpAnswer answer = co_await asio::co_spawn(workers, AnswerOn(&ask), use_awaitable);
            const bool keepAlive = request.keep_alive();
            const std::string reply = fmt::format(
                "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nCache-Control: no-store, no-cache, must-revalidate\r\n"
                "Content-Length: {}\r\nConnection: {}\r\n\r\n",
                answer.Status, std::string_view(http::obsolete_reason(http::int_to_status(answer.Status))),
                answer.ContentType, answer.Body.size(), keepAlive ? "keep-alive" : "close");
            // The deadline set before the read keeps running while the worker answers, so the
            // write needs a fresh one.
            stream.expires_after(Patience);
            co_await asio::async_write(stream, std::array{asio::buffer(reply), asio::buffer(answer.Body)},
                                       asio::redirect_error(use_awaitable, error));
            if (!keepAlive) {
                break;
            }
        }
        // Closes only the sending side, which tells the client that the reply is complete.
        stream.socket().shutdown(tcp::socket::shutdown_send, error);
    }

    awaitable<void> Upgrade(beast::tcp_stream stream, http::request<http::string_body> request, HttpAsk ask) {
        // The token is checked before the handshake, so a refused client gets a plain HTTP 401
        // instead of an opened socket.
        const std::optional<Claims> claims = co_await asio::co_spawn(workers, UserOf(&ask.Query), use_awaitable);
        beast::error_code error;
        if (!claims) {
            const std::string text = "Missing or invalid token\n";
            const std::string refusal =
                fmt::format("HTTP/1.1 401 Unauthorized\r\nContent-Type: text/plain; "
                            "charset=utf-8\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                            text.size(), text);
            co_await asio::async_write(stream, asio::buffer(refusal), asio::redirect_error(use_awaitable, error));
            stream.socket().shutdown(tcp::socket::shutdown_send, error);
            co_return;
        }
        // The WebSocket layer keeps its own timeouts, and the deadline left from the HTTP read
        // would otherwise cut the socket off.
        stream.expires_never();
        auto peer = std::make_shared<SocketPeer>(websocket::stream<beast::tcp_stream>(std::move(stream)), io);
        // The five seconds bound the opening and the closing handshake. Beast's idle timeout and
        // pings are off because `KeepAlive` does that work with the configured times.
        websocket::stream_base::timeout timeouts{.handshake_timeout = std::chrono::seconds(5),
                                                 .idle_timeout = websocket::stream_base::none(),
                                                 .keep_alive_pings = false};
        peer->ws.set_option(timeouts);
        // A longer message fails the read, which ends the socket.
        peer->ws.read_message_max(LargestSocketMessage);
        // Captures a raw pointer because the stream stores this callback: a shared one would make
        // the peer own itself and never be freed. Beast calls it from within a read, so on the
        // network thread.
        peer->ws.control_callback([raw = peer.get()](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::pong) {
                raw->lastPong = Clock::now();
            }
        });
        co_await peer->ws.async_accept(request, asio::redirect_error(use_awaitable, error));
        if (error) {
            co_return;
        }
        const auto session =
            std::make_shared<SocketSession>(SocketSession{.Id = NewUuid(),
                                                          .UserId = claims->UserId,
                                                          .Username = claims->Username,
                                                          .Out = peer,
                                                          .AppearsOnline = Api::AsksToAppearOnline(ask.Query)});
        // Announced only after the handshake has succeeded. Each `Open` is matched by the `Closed`
        // below once reading ends.
        hub.Open(session);
        asio::co_spawn(io, KeepAlive(peer), asio::detached);
        co_await ReadFrames(peer, session);
        // Set before the hub is told, so that messages still on their way are discarded and
        // `KeepAlive` stops at its next wake.
        peer->isClosing = true;
        hub.Closed(session);
    }

    /// Pings now and then, and drops the socket once no pong has come for too long.
    awaitable<void> KeepAlive(std::shared_ptr<SocketPeer> peer) {
        asio::steady_timer timer(io);
        beast::error_code error;
        Clock::time_point nextPing = Clock::now() + settings.PingEvery;
        while (peer->ws.is_open() && !peer->isClosing) {
            // Sleeps until the next ping or the pong deadline, whichever is sooner. With 15 and 25
            // seconds and no pong at all, it pings at 15 and drops at 25. If a pong comes right
            // after the ping, the wake at 25 finds the deadline moved to about 40 and waits for
            // the ping at 30.
            timer.expires_at(std::min(nextPing, peer->lastPong + settings.PongWithin));
            co_await timer.async_wait(asio::redirect_error(use_awaitable, error));
            if (!peer->ws.is_open() || peer->isClosing) {
                break;
            }
            if (Clock::now() >= peer->lastPong + settings.PongWithin) {
                peer->Drop();
                break;
            }
            if (Clock::now() >= nextPing) {
                // Steps from the planned time rather than from now, so late wakes do not add up.
                nextPing += settings.PingEvery;
                co_await peer->ws.async_ping({}, asio::redirect_error(use_awaitable, error));
            }
        }
    }

    awaitable<void> ReadFrames(std::shared_ptr<SocketPeer> peer, std::shared_ptr<SocketSession> session) {
        beast::flat_buffer buffer;
        while (!peer->isClosing) {
            beast::error_code error;
            buffer.clear();
            co_await peer->ws.async_read(buffer, asio::redirect_error(use_awaitable, error));
            if (error) {
                break;
            }
            if (!peer->ws.got_text()) {
                peer->Close(1000, "binary frames are not accepted");
                break;
            }
            std::string text = beast::buffers_to_string(buffer.data());
            // The next frame is read only when this one is done, so the frames of one socket are
            // handled in order and never side by side.
            const Api::FrameOutcome outcome = co_await asio::co_spawn(workers, FrameOn(&session, &text), use_awaitable);
            if (!outcome.Reply.empty()) {
                // Queued before any `Close` below, so the client gets the reply ahead of the close
                // frame.
                peer->Send(outcome.Reply);
            }
            if (outcome.Close) {
                peer->Close(outcome.Close->first, outcome.Close->second);
                break;
            }
        }
        // Let a close that the server began finish its handshake before the socket goes.
        while (peer->ws.is_open()) {
            beast::error_code error;
            buffer.clear();
            co_await peer->ws.async_read(buffer, asio::redirect_error(use_awaitable, error));
            if (error) {
                break;
            }
        }
    }

    // The work that goes to the workers, so that no database or procedure call holds up the network thread.
    awaitable<HttpAnswer> AnswerOn(const HttpAsk* ask) { co_return api.Answer(*ask); }
    // The pointers in these three lead to locals of the awaiting coroutine, which stays suspended
    // until the worker is done, so they remain valid without a copy.
    awaitable<std::optional<Claims>> UserOf(const std::string* query) { co_return api.SocketUser(*query); }
    awaitable<Api::FrameOutcome> FrameOn(const std::shared_ptr<SocketSession>* session, const std::string* text) {
        co_return api.OnFrame(*session, *text);
    }

    NetworkSettings settings;
    Api& api;
    Hub& hub;
    asio::thread_pool workers;
    // The hint of 1 tells Asio that a single thread runs this context. The unlocked state of
    // `SocketPeer` depends on that too, so a second thread calling `run` would need strands or
    // locks.
    asio::io_context io{1};
    tcp::acceptor acceptor;
    const int port;
    std::thread network;
};

} // namespace

// On return the port is bound and the network thread is started; destroying the result stops both
// and waits for calls in progress.
std::unique_ptr<Network> Network::Open(const NetworkSettings& settings, Api& api, Hub& hub) {
    return std::make_unique<BeastNetwork>(settings, api, hub);
}

} // namespace StandIn
