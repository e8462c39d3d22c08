#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

/// A server on loopback that answers each connection, one at a time, with the next of its scripted replies, byte for
/// byte, and keeps the requests. A connection that finds no reply left is hung up on unanswered.
class ScriptedListener {
public:
    struct Request {
        /// Such as "PUT /v1 HTTP/1.1".
        std::string Line;
        /// In the order sent.
        std::vector<std::pair<std::string, std::string>> Headers;
        std::string Body;

        /// Whatever the case of the name.
        bool HasHeader(std::string_view name) const;
        /// The value of the first header of that name; empty when there is none.
        std::string Header(std::string_view name) const;
    };

    ScriptedListener();
    ScriptedListener(const ScriptedListener&) = delete;
    ~ScriptedListener();

    /// "http://127.0.0.1:" and the port.
    std::string Url() const;

    /// A well-formed reply that closes the connection. Each of the `headers` ends in "\r\n".
    void Reply(int status, std::string_view reason, std::string_view body = "", std::string_view headers = "");
    void ReplyBytes(std::string bytes);
    /// Reads the request, then closes the connection unanswered.
    void HangUp() { ReplyBytes(""); }
    /// Reads the request, then says nothing until the listener ends.
    void Stall();

    /// Those received so far, each as soon as it was read whole.
    std::vector<Request> Requests() const;

private:
    void Serve();
    /// Unset when the other side went away first.
    std::optional<Request> Receive(int connection) const;

    int listening;
    int port = 0;
    mutable std::mutex mutex;
    /// Unset stands for a stall.
    std::deque<std::optional<std::string>> replies;
    std::vector<Request> received;
    std::vector<int> open;
    std::thread server;
};
