#pragma once

#include <string>
#include <string_view>

struct HttpReply {
    int Status = 0;
    /// The status line and the headers.
    std::string Head;
    std::string Body;
};

/// One blocking connection to a server on loopback. It sends exactly what it is told, so it can misbehave.
/// A failure raises, as does a server that stays silent for half a minute.
class HttpClient {
public:
    explicit HttpClient(int port);
    HttpClient(const HttpClient&) = delete;
    ~HttpClient();

    /// A well-formed request. Each of the `headers` ends in "\r\n".
    static std::string Request(std::string_view method, std::string_view url, std::string_view body = "",
                               std::string_view headers = "");

    /// Sends a well-formed request and receives its reply.
    HttpReply Ask(std::string_view method, std::string_view url, std::string_view body = "",
                  std::string_view headers = "");

    void Send(std::string_view bytes) const;
    HttpReply Receive();

    /// Whatever the server still sends until it hangs up.
    std::string ReceiveRest();

private:
    /// False once the server has hung up.
    bool ReceiveMore();
    std::string Take(std::size_t count);

    int descriptor;
    std::string received;
};
