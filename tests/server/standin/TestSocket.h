#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

/// A WebSocket client for tests, on loopback. It takes frames in the background, and answers pings only while
/// `Listen` has been called.
class TestSocket {
public:
    /// Raises when the server refuses; `RefusalStatus` tells the status instead.
    TestSocket(int port, const std::string& target, bool listen = true);
    TestSocket(const TestSocket&) = delete;
    ~TestSocket();

    /// The HTTP status of a refused opening, or 101.
    static int OpeningStatus(int port, const std::string& target);

    void Listen();
    void Send(const std::string& text);
    void SendBinary(const std::string& bytes);
    void Close();

    /// The next text frame; a close arrives as {"close":N,"reason":"..."}. None when nothing came in time.
    std::optional<std::string> Receive(std::chrono::milliseconds within = std::chrono::seconds(5));

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
