/*
 * Speaks HTTP/1.1 over one raw socket to loopback. Ask formats a request, pushes it out through
 * Send and parses the answer through Receive. TCP delivers bytes in pieces of any size, so
 * ReceiveMore piles them up in `received` and Take cuts exact lengths off its front. What is left
 * over stays there for the next reply on the same connection.
 */
#include "support/HttpClient.h"

#include <fmt/core.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

HttpClient::HttpClient(int port) : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // With this timeout a silent server makes recv return -1, which ReceiveMore raises.
    const timeval patience{.tv_sec = 30};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);

    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<in_port_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, since close may overwrite errno. The socket is closed here because the
        // destructor does not run when the constructor throws.
        const int error = errno;
        close(descriptor);
        throw std::system_error(error, std::generic_category(), "cannot connect");
    }
}

HttpClient::~HttpClient() {
    close(descriptor);
}

std::string HttpClient::Request(std::string_view method, std::string_view url, std::string_view body,
                                std::string_view headers) {
    return fmt::format("{} {} HTTP/1.1\r\nHost: localhost\r\n{}Content-Length: {}\r\n\r\n{}", method, url, headers,
                       body.size(), body);
}

HttpReply HttpClient::Ask(std::string_view method, std::string_view url, std::string_view body,
                          std::string_view headers) {
    Send(Request(method, url, body, headers));
    return Receive();
}

void HttpClient::Send(std::string_view bytes) const {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the test program. The call may accept only part of the bytes, hence the loop.
        const ssize_t count = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count < 0) {
            throw std::system_error(errno, std::generic_category(), "cannot send");
        }
        bytes.remove_prefix(count);
    }
}

HttpReply HttpClient::Receive() {
    const std::string_view blankLine = "\r\n\r\n";
    while (received.find(blankLine) == std::string::npos) {
        if (!ReceiveMore()) {
            throw std::runtime_error("the server hung up without a reply");
        }
    }
    // The head keeps its blank line: in "HTTP/1.1 200 OK\r\n\r\n" it is found at 15, so 19 bytes
    // are taken.
    HttpReply reply{.Head = Take(received.find(blankLine) + blankLine.size())};
    // Parses from the first space, " 200 OK": stoi skips the space and stops after the digits.
    reply.Status = std::stoi(reply.Head.substr(reply.Head.find(' ')));

    const std::string_view length = "\r\nContent-Length:";
    if (const std::size_t at = reply.Head.find(length); at != std::string::npos) {
        reply.Body = Take(std::stoul(reply.Head.substr(at + length.size())));
    }
    return reply;
}

std::string HttpClient::ReceiveRest() {
    while (ReceiveMore()) {
    }
    // Includes bytes an earlier Receive left over, and leaves the buffer empty.
    return std::exchange(received, "");
}

bool HttpClient::ReceiveMore() {
    std::array<char, 16384> buffer;
    const ssize_t count = recv(descriptor, buffer.data(), buffer.size(), 0);
    if (count < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot receive");
    }
    received.append(buffer.data(), count);
    // A count of 0 is the orderly end of the stream, and appends nothing.
    return count > 0;
}

std::string HttpClient::Take(std::size_t count) {
    while (received.size() < count) {
        if (!ReceiveMore()) {
            throw std::runtime_error("the server hung up in the middle of a reply");
        }
    }
    std::string taken = received.substr(0, count);
    received.erase(0, count);
    return taken;
}
