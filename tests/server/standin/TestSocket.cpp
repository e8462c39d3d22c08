/*
 * Runs a Beast WebSocket on a thread of its own and gives tests blocking calls to use it with. The
 * constructor connects and shakes hands on the caller's thread, then starts the runner. After
 * that, work on the stream is posted to the io_context, since a stream must not be used from two
 * threads at once. Incoming frames pass from the read handler to `Receive` through a queue under a
 * mutex.
 */
#include "TestSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fmt/core.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;

struct TestSocket::Parts {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
    beast::flat_buffer buffer;
    // Guards `frames`, the one thing both threads touch directly once the runner has started.
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> frames;
    std::thread runner;
    bool isListening = false;

    // Reads one frame and asks for the next from its own handler, so at most one read is pending.
    // An error ends the chain, after one last frame that describes it.
    void ReadNext() {
        ws.async_read(buffer, [this](beast::error_code error, std::size_t) {
            std::string frame;
            if (error) {
                // A close from the server shows as `closed` or as a reason already filled in, and
                // both give its code. Other errors, such as a cut connection, become code 0.
                frame = error == websocket::error::closed || ws.reason().code != websocket::close_code::none
                            ? fmt::format(R"({{"close":{},"reason":"{}"}})", ws.reason().code,
                                          std::string(ws.reason().reason.data(), ws.reason().reason.size()))
                            : R"({"close":0,"reason":"dropped"})";
            } else {
                frame = beast::buffers_to_string(buffer.data());
                // Without this the next frame would be appended to the one just read.
                buffer.consume(buffer.size());
            }
            {
                const std::scoped_lock lock(mutex);
                frames.push_back(frame);
            }
            arrived.notify_all();
            if (!error) {
                ReadNext();
            }
        });
    }

    // Runs `work` on the runner's thread and returns once it is done, which is why capturing by
    // reference holds. Calling it from the runner's own thread would wait for ever.
    template <class Work>
    void OnIo(Work work) {
        std::promise<void> done;
        asio::post(io, [&] {
            work();
            done.set_value();
        });
        done.get_future().get();
    }
};

TestSocket::TestSocket(int port, const std::string& target, bool listen) : parts(std::make_unique<Parts>()) {
    tcp::resolver resolver(parts->io);
    beast::get_lowest_layer(parts->ws).connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    parts->ws.handshake("127.0.0.1", target);
    // Keeps `run` from returning while nothing is pending, as on a socket that does not listen;
    // later posts would otherwise find no thread to run them.
    auto work = asio::make_work_guard(parts->io);
    parts->runner = std::thread([this, guard = std::move(work)] { parts->io.run(); });
    if (listen) {
        Listen();
    }
}

TestSocket::~TestSocket() {
    // `stop` ends `run` despite the guard and a pending read. The join must follow before `parts`
    // goes, because the thread still uses it.
    parts->io.stop();
    parts->runner.join();
}

int TestSocket::OpeningStatus(int port, const std::string& target) {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws(io);
    tcp::resolver resolver(io);
    beast::get_lowest_layer(ws).connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    websocket::response_type response;
    beast::error_code error;
    // A refusal sets `error`, which is not looked at because `response` holds the status either
    // way.
    ws.handshake(response, "127.0.0.1", target, error);
    return response.result_int();
}

void TestSocket::Listen() {
    parts->OnIo([&] {
        // Checked on the runner's thread, so a repeated call starts no second read.
        if (!parts->isListening) {
            parts->isListening = true;
            parts->ReadNext();
        }
    });
}

void TestSocket::Send(const std::string& text) {
    std::promise<beast::error_code> done;
    // `text` is used by reference until the write has finished, which holds because the caller
    // waits for `done` below.
    asio::post(parts->io, [&] {
        parts->ws.text(true);
        parts->ws.async_write(asio::buffer(text), [&](beast::error_code error, std::size_t) { done.set_value(error); });
    });
    if (const beast::error_code error = done.get_future().get()) {
        throw beast::system_error(error);
    }
}

void TestSocket::SendBinary(const std::string& bytes) {
    std::promise<beast::error_code> done;
    asio::post(parts->io, [&] {
        parts->ws.binary(true);
        parts->ws.async_write(asio::buffer(bytes),
                              [&](beast::error_code error, std::size_t) { done.set_value(error); });
    });
    done.get_future().get();
}

void TestSocket::Close() {
    std::promise<void> done;
    asio::post(parts->io, [&] {
        parts->ws.async_close(websocket::close_code::normal, [&](beast::error_code) { done.set_value(); });
    });
    done.get_future().get();
}

std::optional<std::string> TestSocket::Receive(std::chrono::milliseconds within) {
    std::unique_lock lock(parts->mutex);
    // A frame that is already queued is returned without waiting, and a wake-up without one goes
    // on waiting for the rest of the time.
    if (!parts->arrived.wait_for(lock, within, [&] { return !parts->frames.empty(); })) {
        return std::nullopt;
    }
    std::string frame = std::move(parts->frames.front());
    parts->frames.pop_front();
    return frame;
}
