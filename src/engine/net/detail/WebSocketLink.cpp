// The only file that sees the WebSocket and TLS libraries, which are slow to compile.
#include "engine/net/detail/WebSocketLink.h"

#include "engine/core/Errors.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine::Detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// The length test comes before `std::stoi`, which would throw on a number too large for an int.
// "65536" passes the digit test and fails the last comparison; "0" fails the one before it.
bool IsPort(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }) && std::stoi(std::string(text)) > 0 &&
           std::stoi(std::string(text)) <= 65535;
}

// The first search fails for empty text and for text of blanks alone, which both give "". For " ab
// " it finds 1 and the last search finds 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Lets the main thread see that the network thread has let go, and wait for that thread to be gone: a thread still
/// ending while the process exits trips up the leak checker. A thread that nobody waits for lets itself go.
struct Ending {
    // Guards `IsOver`, `IsAwaited` and the `Thread` handle, which both threads touch.
    std::mutex Mutex;
    std::condition_variable Changed;
    bool IsOver = false;
    /// While the main thread waits to join the thread.
    bool IsAwaited = false;
    std::thread Thread;

    Ending() = default;
    Ending(const Ending&) = delete;
    // Destroying a `std::thread` that is still joinable terminates the program, so a handle that
    // was neither joined nor detached is let go here.
    ~Ending() {
        if (Thread.joinable()) {
            Thread.detach();
        }
    }
};

using PlainStream = beast::tcp_stream;
using SecureStream = asio::ssl::stream<beast::tcp_stream>;

/// Everything but the constructor runs on the link's own thread, apart from the three calls of `WebSocketLink`,
/// which only post work to it.
template <class Stream>
class Link final : public WebSocketLink, public std::enable_shared_from_this<Link<Stream>> {
public:
    // `MakeStream` runs while the members are being built and uses `io` and `tls`, so both must
    // stay declared above `ws`.
    Link(WebSocketAddress address, double connectTimeout, WebSocketEvents events)
        : address(std::move(address)), connectTimeout(connectTimeout), events(std::move(events)), ws(MakeStream()) {}

    // Cannot be part of the constructor: `Begin` and the thread call `shared_from_this`, which
    // needs a `shared_ptr` to own the link already.
    void Run() {
        // Runs on the caller's thread. That does not race with any handler, since nothing runs
        // `io` until the thread below starts.
        Begin();
        // The thread's last act waits until its handle is in place.
        const std::scoped_lock started(ending->Mutex);
        ending->Thread = std::thread([self = this->shared_from_this(), ending = ending]() mutable {
            while (true) {
                try {
                    // Returns once no work is left. An exception from a handler also leaves it,
                    // and the loop then logs that and goes on with the remaining handlers; `io`
                    // needs no restart after an exception.
                    self->io.run();
                    break;
                } catch (...) {
                    Log::Exception(Failure::Current());
                }
            }
            // Gives up the thread's hold on the link before the end is announced, so that whoever
            // waits for `IsOver` does not find this thread still holding it. `ending` has its own
            // reference and outlives the link.
            self.reset();
            const std::scoped_lock lock(ending->Mutex);
            ending->IsOver = true;
            // Read under the same lock that `Abandon` sets it under, so exactly one side deals
            // with the handle: this thread detaches it, or `Abandon` joins it.
            if (!ending->IsAwaited) {
                ending->Thread.detach();
            }
            ending->Changed.notify_all();
        });
    }

    // The work handed over holds the link weakly: once the thread has ended, nothing runs it, and it must not keep
    // the link alive from inside its own queue.
    void Send(std::string text) override {
        // A text sent before the link is open stays in `outbox` until `OnOpen` flushes it. One
        // that arrives after the end, or once closing has begun, is dropped without a report.
        asio::post(io, [weak = this->weak_from_this(), text = std::move(text)]() mutable {
            if (const auto self = weak.lock(); self && !self->isOver && !self->isClosing) {
                self->outbox.push_back(std::move(text));
                self->Flush();
            }
        });
    }

    void Close(int code, std::string reason) override {
        asio::post(io, [weak = this->weak_from_this(), code, reason = std::move(reason)]() mutable {
            if (const auto self = weak.lock()) {
                self->StartClose(code, std::move(reason));
            }
        });
    }

    // Sets `isOver` itself rather than calling `Finish`, so no `Closed` event is posted. The flag
    // set first also silences the events that are already waiting in the main loop, since `Report`
    // tests it just before each call.
    void Abandon() override {
        isAbandoned = true;
        asio::post(io, [weak = this->weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->isOver = true;
                self->Drop();
                // Without the guard, `io.run()` returns as soon as the handlers cancelled by
                // `Drop` have run, and the thread can end.
                self->work.reset();
            }
        });
        // Closing a socket takes no time; only a name lookup in progress can hold the thread longer, and then it
        // ends by itself later.
        std::unique_lock lock(ending->Mutex);
        ending->IsAwaited = true;
        // Gives up the lock while it waits, so the thread can take it to report its end. If the
        // thread ended earlier, this returns at once and finds a handle that was already detached.
        // After a timeout `IsAwaited` is false again, so the thread detaches itself when it does
        // end.
        const bool isOver = ending->Changed.wait_for(lock, std::chrono::seconds(1), [&] { return ending->IsOver; });
        ending->IsAwaited = false;
        if (isOver && ending->Thread.joinable()) {
            // Moving the handle out leaves an empty one behind, so `~Ending` has nothing left to
            // detach.
            std::thread thread = std::move(ending->Thread);
            lock.unlock();
            thread.join();
        }
    }

private:
    static constexpr bool IsSecure = std::is_same_v<Stream, SecureStream>;

    websocket::stream<Stream> MakeStream() {
        if constexpr (IsSecure) {
            tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
            tls.set_default_verify_paths();
            tls.set_verify_mode(asio::ssl::verify_peer);
            return websocket::stream<Stream>(io, tls);
        } else {
            return websocket::stream<Stream>(io);
        }
    }

    // The `tcp_stream` at the bottom for both kinds of link, below the WebSocket layer and, if
    // there is one, the TLS layer.
    auto& Lowest() { return beast::get_lowest_layer(ws); }

    // Each step first sees whether the link was ended while it waited: a step that had already succeeded is still
    // called, and would carry on.
    void Begin() {
        // The clamp comes before the conversion to clock ticks, which a huge number of seconds
        // would overflow. A negative timeout becomes 0 and anything above a day becomes 86400
        // seconds.
        deadline.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::clamp(connectTimeout, 0.0, 86400.0))));
        deadline.async_wait([self = this->shared_from_this()](ErrorCode error) {
            // An error means the timer was cancelled. `isOpen` is tested too because a timer that
            // has already expired can no longer be cancelled, and its handler may still run after
            // `OnOpen`.
            if (!error && !self->isOpen && !self->isOver) {
                // Must be set before the handlers cancelled by `Drop` run: they see only an
                // aborted operation, and `Failed` turns that into "timed out" by this flag.
                self->isTimedOut = true;
                self->Drop();
            }
        });
        resolver.async_resolve(address.Host, address.Port,
                               [self = this->shared_from_this()](ErrorCode error, tcp::resolver::results_type found) {
                                   if (self->isOver) {
                                       return;
                                   }
                                   if (error) {
                                       return self->Finish(self->Failed(error));
                                   }
                                   self->Connect(found);
                               });
    }

    void Connect(const tcp::resolver::results_type& found) {
        // Tries the addresses found one after the other until one accepts, so an error here means
        // that none did.
        Lowest().async_connect(found, [self = this->shared_from_this()](ErrorCode error, const tcp::endpoint&) {
            if (self->isOver) {
                // It may have connected just before it was told to stop.
                self->Lowest().close();
                return;
            }
            if (error) {
                return self->Finish(self->Failed(error));
            }
            ErrorCode ignored;
            // Sends small messages at once instead of holding them back to be merged. A failure is
            // ignored, since the connection works without the option.
            self->Lowest().socket().set_option(tcp::no_delay(true), ignored);
            // Has to be decided at compile time: for a plain stream `next_layer()` is no
            // `SecureStream`, and `ShakeHandsSecurely` would not compile.
            if constexpr (IsSecure) {
                self->ShakeHandsSecurely();
            } else {
                self->Upgrade();
            }
        });
    }

    void ShakeHandsSecurely() {
        SecureStream& secure = ws.next_layer();
        ErrorCode notAnAddress;
        asio::ip::make_address(address.Host, notAnAddress);
        // Servers that host several names pick the certificate by this one; an address is never sent so.
        if (notAnAddress && SSL_set_tlsext_host_name(secure.native_handle(), address.Host.c_str()) != 1) {
            return Finish({.Reason = "cannot set up the secure connection"});
        }
        secure.set_verify_mode(asio::ssl::verify_peer);
        // `verify_peer` alone accepts any certificate with a valid chain, whoever it was issued
        // to. This also demands that it was issued for the host asked for.
        secure.set_verify_callback(asio::ssl::host_name_verification(address.Host));
        secure.async_handshake(asio::ssl::stream_base::client, [self = this->shared_from_this()](ErrorCode error) {
            if (self->isOver) {
                return;
            }
            if (error) {
                return self->Finish(self->Failed(error));
            }
            self->Upgrade();
        });
    }

    void Upgrade() {
        // The link's own deadline bounds opening and closing: the stream's timer would outlive a refused opening and
        // hold the thread. An idle connection is the server's business.
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = websocket::stream_base::none();
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws.set_option(timeout);
        ws.text(true);

        // The port is named only when it is not the usual one for the scheme: "example.com" with
        // "443" on a secure link stays "example.com". `Parse` took the brackets off an IPv6
        // address, so they are put back: "::1" with "9000" gives "[::1]:9000".
        const bool isDefaultPort = address.Port == (IsSecure ? "443" : "80");
        const bool isAddressV6 = address.Host.find(':') != std::string::npos;
        std::string host = isAddressV6 ? "[" + address.Host + "]" : address.Host;
        if (!isDefaultPort) {
            host += ":" + address.Port;
        }
        // `refusal` receives the server's HTTP answer, from which `Failed` takes the status and
        // the text when the server declines.
        ws.async_handshake(refusal, host, address.Target, [self = this->shared_from_this()](ErrorCode error) {
            if (self->isOver) {
                return;
            }
            if (error) {
                return self->Finish(self->Failed(error));
            }
            self->OnOpen();
        });
    }

    void OnOpen() {
        if (isOver) {
            return;
        }
        // Set before the `Flush` below, which does nothing while the link is not open. That call
        // sends the texts that gathered during the opening.
        isOpen = true;
        deadline.cancel();
        // Posted before the first read starts, so `Opened` is queued ahead of any text.
        Report([](const WebSocketEvents& to) { to.Opened(); });
        Read();
        Flush();
    }

    // Keeps one read under way from the opening to the end, as each completed read starts the
    // next. The read also notices a lost connection or a close by the server, and ends the link
    // through `Finish`.
    void Read() {
        ws.async_read(incoming, [self = this->shared_from_this()](ErrorCode error, std::size_t) {
            if (error) {
                return self->Finish(self->Failed(error));
            }
            // Binary messages are read and dropped. The text is copied out of the buffer, because
            // the event runs later on the main thread while the buffer is already being filled
            // again.
            if (self->ws.got_text()) {
                self->Report([text = beast::buffers_to_string(self->incoming.data())](const WebSocketEvents& to) {
                    to.ReceivedText(text);
                });
            }
            // `async_read` appends to the buffer, so without this the next text would begin with
            // the previous one.
            self->incoming.clear();
            self->Read();
        });
    }

    void Flush() {
        // The stream allows one write at a time. While one is under way further calls return here,
        // and its handler calls `Flush` again for the next text. Once closing has begun, no
        // further text is started.
        if (!isOpen || isOver || isClosing || isWriting || outbox.empty()) {
            return;
        }
        isWriting = true;
        // The buffer only points at the front text. A deque leaves its elements in place on
        // `push_back`, so `Send` may queue more during the write.
        ws.async_write(asio::buffer(outbox.front()), [self = this->shared_from_this()](ErrorCode error, std::size_t) {
            self->isWriting = false;
            // A broken connection is reported by the reading side.
            if (!error) {
                self->outbox.pop_front();
                self->Flush();
            }
        });
    }

    // Before the opening there is nobody to say goodbye to, so the link ends at once and reports
    // the caller's own code. Afterwards the server gets five seconds to answer. A second call does
    // nothing.
    void StartClose(int code, std::string reason) {
        if (isOver || isClosing) {
            return;
        }
        if (!isOpen) {
            Finish({.Code = code, .Reason = "closed before it opened"});
            return;
        }
        isClosing = true;
        deadline.expires_after(std::chrono::seconds(5));
        deadline.async_wait([self = this->shared_from_this()](ErrorCode error) {
            if (!error && !self->isOver) {
                self->Finish({.Reason = "the server did not answer the close"});
            }
        });
        // The protocol allows no longer reason.
        if (reason.size() > 123) {
            // A control frame holds 125 bytes at most, and the code takes two of them, which
            // leaves 123 for the reason.
            reason.resize(123);
        }
        websocket::close_reason sent(static_cast<std::uint16_t>(code));
        sent.reason = reason;
        ws.async_close(sent, [self = this->shared_from_this()](ErrorCode error) {
            // The pending read may see the server's answer as well. Whichever handler comes first
            // ends the link, and `Finish` ignores the other.
            self->Finish(error ? self->Failed(error) : self->PeerClose());
        });
    }

    WebSocketClose PeerClose() const {
        const websocket::close_reason& reason = ws.reason();
        // A close frame may come without a code. 1005 is the number the protocol reserves for
        // reporting just that; it is never sent itself.
        return {.Code = reason.code == websocket::close_code::none ? 1005 : static_cast<int>(reason.code),
                .Reason = std::string(reason.reason.c_str())};
    }

    // The order of the tests matters: a proper close by the server carries its own code and
    // reason, and a timeout must be recognised before the error it caused is put into words.
    WebSocketClose Failed(const ErrorCode& error) const {
        if (error == websocket::error::closed) {
            return PeerClose();
        }
        if (isTimedOut) {
            return {.Reason = "timed out"};
        }
        if (error == websocket::error::upgrade_declined) {
            const std::string_view body = Trim(refusal.body());
            const std::string_view phrase = refusal.reason();
            // A short body says more than the status phrase, so "room is full" is passed on as it
            // is, while an empty body or a page of 5000 characters gives way to the phrase.
            return {.Reason = std::string(body.empty() || body.size() > 200 ? phrase : body),
                    .Status = static_cast<int>(refusal.result_int())};
        }
        if (error == asio::error::eof || error == asio::error::connection_reset || error == beast::error::timeout ||
            error == asio::ssl::error::stream_truncated) {
            return {.Reason = "the connection was lost"};
        }
        return {.Reason = error.message()};
    }

    // The one way to a `Closed` event. The first call wins and later ones return at once, so the
    // event is posted at most once, with the first cause.
    void Finish(const WebSocketClose& close) {
        if (isOver) {
            return;
        }
        isOver = true;
        Drop();
        outbox.clear();
        Report([close](const WebSocketEvents& to) { to.Closed(close); });
        // Lets `io.run()` return after the cancelled handlers have run, which ends the thread.
        work.reset();
    }

    /// Ends whatever is under way, at once.
    void Drop() {
        // Cancelled operations still call their handlers, with an error. Those handlers hold the
        // link, so it lives until the last of them has run.
        deadline.cancel();
        resolver.cancel();
        // Makes a pending connect, read or write fail. The server gets neither a close frame nor a
        // TLS farewell.
        Lowest().close();
    }

    void Report(std::function<void(const WebSocketEvents&)> event) {
        // The posted work holds the link, so `events` is still there when the main loop gets to
        // it, even if the network thread has ended by then.
        MainLoop::Post([self = this->shared_from_this(), event = std::move(event)] {
            if (!self->isAbandoned) {
                event(self->events);
            }
        });
    }

    const WebSocketAddress address;
    const double connectTimeout;
    /// Read only on the main thread.
    const WebSocketEvents events;
    std::atomic<bool> isAbandoned = false;
    const std::shared_ptr<Ending> ending = std::make_shared<Ending>();

    asio::io_context io{1};
    // Keeps `io.run()` from returning in moments when no operation is pending. `Finish` and
    // `Abandon` release it.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    asio::ssl::context tls{asio::ssl::context::tls_client};
    tcp::resolver resolver{io};
    // Serves twice: it limits the opening, and later the wait for the server's answer to a close.
    asio::steady_timer deadline{io};
    websocket::stream<Stream> ws;
    websocket::response_type refusal;
    beast::flat_buffer incoming;
    std::deque<std::string> outbox;
    // This flag and the four below are touched only by handlers on the network thread, so they
    // need no lock.
    bool isOpen = false;
    bool isWriting = false;
    bool isClosing = false;
    bool isTimedOut = false;
    bool isOver = false;
};

} // namespace

WebSocketAddress WebSocketAddress::Parse(const std::string& url) {
    WebSocketAddress address;
    std::string_view rest(url);
    if (rest.starts_with("wss://")) {
        address.IsSecure = true;
        rest.remove_prefix(6);
    } else if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        throw ArgumentError("not a WebSocket address");
    }
    // With neither "/" nor "?" the search gives `npos`, which the minimum turns into the full
    // length, so the target is empty and becomes "/" below.
    const std::size_t end = std::min(rest.find_first_of("/?"), rest.size());
    const std::string_view authority = rest.substr(0, end);
    std::string_view target = rest.substr(end);

    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        // In "[::1]:9000" the bracket closes at 4, so the host is the 3 characters from 1, "::1",
        // and the port starts at 6.
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || (close + 1 < authority.size() && authority[close + 1] != ':')) {
            throw ArgumentError("not a WebSocket address");
        }
        host = authority.substr(1, close - 1);
        port = close + 1 < authority.size() ? authority.substr(close + 2) : "";
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) {
            throw ArgumentError("not a WebSocket address");
        }
    }
    const auto breaks = [](std::string_view text) {
        // The cast matters where `char` is signed: bytes from 0x80 up would be negative there and
        // count as control characters.
        return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    };
    if (host.empty() || breaks(host) || host.find_first_of("@/[]") != std::string_view::npos || breaks(target) ||
        target.find('#') != std::string_view::npos || (!port.empty() && !IsPort(port))) {
        throw ArgumentError("not a WebSocket address");
    }
    address.Host = host;
    address.Port = port.empty() ? (address.IsSecure ? "443" : "80") : std::string(port);
    // A query may follow the host directly: "?x=1" becomes "/?x=1", as a request target has to
    // start with a slash.
    address.Target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);
    return address;
}

std::shared_ptr<WebSocketLink> WebSocketLink::Start(const WebSocketAddress& address, double connectTimeout,
                                                    WebSocketEvents events) {
    if (address.IsSecure) {
        auto link = std::make_shared<Link<SecureStream>>(address, connectTimeout, std::move(events));
        link->Run();
        return link;
    }
    auto link = std::make_shared<Link<PlainStream>>(address, connectTimeout, std::move(events));
    link->Run();
    return link;
}

} // namespace Engine::Detail
