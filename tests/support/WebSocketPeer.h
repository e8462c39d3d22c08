#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// A WebSocket server on loopback that takes a given number of connections, one after the other, and plays the
/// test's script on each, on a thread of its own. Header-only, so that only the tests that use it compile it.
///
/// Every step that waits for the client gives up after ten seconds, so that a client that fails cannot hang a test.
class WebSocketPeer {
public:
    /// The server's side of one connection, as the script sees it.
    class Link {
        // First, since the steps below are written with it.
        friend class WebSocketPeer;
        using Plain = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;
        using Secure = boost::beast::websocket::stream<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>>;

        template <class Step>
        auto With(Step step) {
            return plain ? step(*plain) : step(*secure);
        }

        /// Runs one asynchronous step to its end, or raises when it takes too long or fails.
        template <class Begin>
        void Await(Begin begin) {
            std::optional<boost::system::error_code> outcome;
            begin([&outcome](boost::system::error_code error, auto&&...) { outcome = error; });
            io->restart();
            io->run_for(std::chrono::seconds(10));
            if (!outcome) {
                Drop();
                io->restart();
                io->run();
                throw std::runtime_error("the client kept the peer waiting");
            }
            if (*outcome) {
                throw boost::system::system_error(*outcome);
            }
        }

        boost::asio::io_context* io = nullptr;
        std::optional<Plain> plain;
        std::optional<Secure> secure;

    public:
        /// Of the opening request.
        std::string Target;
        std::string Host;

        /// The next text message. Raises once the connection has ended, and then `Closed` tells how.
        std::string Read() {
            boost::beast::flat_buffer buffer;
            With([&](auto& ws) { Await([&](auto done) { ws.async_read(buffer, done); }); });
            return boost::beast::buffers_to_string(buffer.data());
        }

        void Write(const std::string& text) {
            With([&](auto& ws) { ws.write(boost::asio::buffer(text)); });
        }

        void Ping(const std::string& payload) {
            With([&](auto& ws) { ws.ping(boost::beast::websocket::ping_data(payload)); });
        }

        /// The payloads of the pong frames read so far; they are seen only while reading.
        std::vector<std::string> Pongs;

        /// Sends the close frame and waits for the client's answer.
        void Close(int code, const std::string& reason) {
            boost::beast::websocket::close_reason sent(static_cast<std::uint16_t>(code));
            sent.reason = reason;
            With([&](auto& ws) { Await([&](auto done) { ws.async_close(sent, done); }); });
        }

        /// Ends the connection without a close frame.
        void Drop() {
            With([](auto& ws) { boost::beast::get_lowest_layer(ws).close(); });
        }

        /// The code and reason of the client's close frame, once one came.
        std::pair<int, std::string> Closed() {
            return With([](auto& ws) {
                return std::pair<int, std::string>(ws.reason().code, std::string(ws.reason().reason.c_str()));
            });
        }
    };

    using Script = std::function<void(Link&)>;

    /// With `tls`, which must outlive the peer, each connection is secured first.
    explicit WebSocketPeer(Script script, int connections = 1, boost::asio::ssl::context* tls = nullptr)
        : acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0}),
          thread([this, script = std::move(script), connections, tls] { Serve(script, connections, tls); }) {}

    WebSocketPeer(const WebSocketPeer&) = delete;

    ~WebSocketPeer() { Wait(); }

    int Port() const { return port; }

    std::string Url(const std::string& target = "/", const std::string& host = "127.0.0.1") const {
        return "ws://" + host + ":" + std::to_string(Port()) + target;
    }

    /// Returns once every connection has ended.
    void Wait() {
        if (thread.joinable()) {
            thread.join();
        }
    }

    /// What went wrong in the scripts, such as the client hanging up while one was reading.
    std::vector<std::string> Failures() {
        const std::scoped_lock lock(mutex);
        return failures;
    }

private:
    void Serve(const Script& script, int connections, boost::asio::ssl::context* tls) {
        namespace websocket = boost::beast::websocket;
        for (int i = 0; i < connections; ++i) {
            boost::asio::ip::tcp::socket socket(io);
            bool isAccepted = false;
            acceptor.async_accept(socket, [&](boost::system::error_code error) { isAccepted = !error; });
            io.restart();
            io.run_for(std::chrono::seconds(10));
            if (!isAccepted) {
                Fail("nobody came");
                return;
            }
            Link link;
            link.io = &io;
            try {
                if (tls != nullptr) {
                    link.secure.emplace(std::move(socket), *tls);
                    link.Await([&](auto done) {
                        link.secure->next_layer().async_handshake(boost::asio::ssl::stream_base::server, done);
                    });
                } else {
                    link.plain.emplace(std::move(socket));
                }
                link.With([&](auto& ws) {
                    boost::beast::flat_buffer buffer;
                    boost::beast::http::request<boost::beast::http::string_body> request;
                    link.Await(
                        [&](auto done) { boost::beast::http::async_read(ws.next_layer(), buffer, request, done); });
                    link.Target = request.target();
                    link.Host = request[boost::beast::http::field::host];
                    ws.control_callback([&link](websocket::frame_type kind, boost::beast::string_view payload) {
                        if (kind == websocket::frame_type::pong) {
                            link.Pongs.emplace_back(payload);
                        }
                    });
                    ws.text(true);
                    ws.accept(request);
                });
                script(link);
            } catch (const std::exception& error) {
                Fail(error.what());
            }
        }
    }

    void Fail(const std::string& what) {
        const std::scoped_lock lock(mutex);
        failures.push_back(what);
    }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    const int port = acceptor.local_endpoint().port();
    std::mutex mutex;
    std::vector<std::string> failures;
    std::thread thread;
};
