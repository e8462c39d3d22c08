/*
 * Runs a small HTTP server on a thread of its own. The test queues replies while Serve accepts a
 * connection, reads one request through Receive, stores it and sends the reply at the front of the
 * queue. The mutex guards `replies`, `received` and `open`, which both threads touch; it is not
 * held while waiting on the network. The destructor wakes the thread by shutting the sockets down,
 * joins it and only then closes what is left.
 */
#include "support/ScriptedListener.h"

#include <fmt/core.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <system_error>

namespace {

bool IsSameName(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values, which a plain char can hold.
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // For " 5 " the first and last other character are both at 1, so the length is 1 - 1 + 1 = 1.
    return first == std::string_view::npos ? ""
                                           : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // Gives up quietly: the client may well hang up first, and an exception that escaped the
        // server thread would end the program.
        if (count <= 0) {
            return;
        }
        bytes.remove_prefix(count);
    }
}

} // namespace

bool ScriptedListener::Request::HasHeader(std::string_view name) const {
    return std::ranges::any_of(Headers, [&](const auto& header) { return IsSameName(header.first, name); });
}

std::string ScriptedListener::Request::Header(std::string_view name) const {
    const auto found =
        std::ranges::find_if(Headers, [&](const auto& header) { return IsSameName(header.first, name); });
    return found == Headers.end() ? "" : found->second;
}

ScriptedListener::ScriptedListener() : listening(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Port 0 lets the system pick a free one; getsockname then writes the chosen port back into
    // `address`.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, 8) != 0 || getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        close(listening);
        throw std::system_error(error, std::generic_category(), "cannot listen");
    }
    port = ntohs(address.sin_port);
    server = std::thread([this] { Serve(); });
}

ScriptedListener::~ScriptedListener() {
    // Wakes the thread if it is blocked in accept4, which then fails and ends Serve. The
    // descriptor stays open until after the join, so its number cannot be reused meanwhile.
    shutdown(listening, SHUT_RDWR);
    {
        const std::scoped_lock lock(mutex);
        for (const int connection : open) {
            shutdown(connection, SHUT_RDWR);
        }
    }
    server.join();
    // No lock is needed once the thread has ended. The connections left here are those that
    // stalled.
    for (const int connection : open) {
        close(connection);
    }
    close(listening);
}

std::string ScriptedListener::Url() const {
    return fmt::format("http://127.0.0.1:{}", port);
}

void ScriptedListener::Reply(int status, std::string_view reason, std::string_view body, std::string_view headers) {
    ReplyBytes(fmt::format("HTTP/1.1 {} {}\r\n{}Content-Length: {}\r\nConnection: close\r\n\r\n{}", status, reason,
                           headers, body.size(), body));
}

void ScriptedListener::ReplyBytes(std::string bytes) {
    const std::scoped_lock lock(mutex);
    replies.emplace_back(std::move(bytes));
}

void ScriptedListener::Stall() {
    const std::scoped_lock lock(mutex);
    replies.emplace_back();
}

std::vector<ScriptedListener::Request> ScriptedListener::Requests() const {
    const std::scoped_lock lock(mutex);
    return received;
}

void ScriptedListener::Serve() {
    for (;;) {
        const int connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        {
            const std::scoped_lock lock(mutex);
            open.push_back(connection);
        }
        // Read without the lock, since it may take long and the test must still be able to queue
        // replies and fetch requests.
        std::optional<Request> request = Receive(connection);
        std::optional<std::string> reply;
        {
            const std::scoped_lock lock(mutex);
            if (request) {
                received.push_back(std::move(*request));
            }
            // A connection that ended before its request was whole uses up no reply, so the queue
            // stays in step with the requests.
            if (request && !replies.empty()) {
                const bool isStall = !replies.front();
                reply = std::move(replies.front());
                replies.pop_front();
                if (isStall) {
                    // Skips the closing below: the connection stays in `open`, and the client
                    // waits while the next one is accepted.
                    continue;
                }
            }
        }
        // An empty reply, as from HangUp, sends nothing and goes straight to the closing.
        if (reply) {
            SendAll(connection, *reply);
        }
        const std::scoped_lock lock(mutex);
        // Removed and closed under one lock: the system may reuse a closed number, and the
        // destructor must not shut down a stranger's socket.
        std::erase(open, connection);
        close(connection);
    }
}

std::optional<ScriptedListener::Request> ScriptedListener::Receive(int connection) const {
    const timeval patience{.tv_sec = 30};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string bytes;
    const auto receiveUntil = [&](auto isEnough) {
        std::array<char, 16384> buffer;
        // Checked before reading, since a body often arrives together with its head and recv would
        // then wait for nothing.
        while (!isEnough()) {
            const ssize_t count = recv(connection, buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                return false;
            }
            bytes.append(buffer.data(), count);
        }
        return true;
    };
    if (!receiveUntil([&] { return bytes.find("\r\n\r\n") != std::string::npos; })) {
        return std::nullopt;
    }

    const std::size_t headEnd = bytes.find("\r\n\r\n");
    const std::string_view head = std::string_view(bytes).substr(0, headEnd);
    Request request{.Line = std::string(head.substr(0, head.find("\r\n")))};
    // `at` is the line break before a header. In "GET / HTTP/1.1\r\nHost: a" it is 14, so the line
    // starts at 16; with no further break it runs to the end and the loop stops.
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;) {
        const std::size_t next = head.find("\r\n", at + 2);
        const std::string_view line = head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            request.Headers.emplace_back(line.substr(0, colon), Trimmed(line.substr(colon + 1)));
        }
        at = next;
    }
    const std::size_t length = request.HasHeader("Content-Length") ? std::stoul(request.Header("Content-Length")) : 0;
    // The 4 is the blank line: with the head ending at 50 and a length of 5, 59 bytes are needed.
    // `head` must not be used from here on, as `bytes` may move when it grows.
    if (!receiveUntil([&] { return bytes.size() >= headEnd + 4 + length; })) {
        return std::nullopt;
    }
    request.Body = bytes.substr(headEnd + 4, length);
    return request;
}
