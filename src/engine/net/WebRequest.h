#pragma once

#include "engine/core/Promise.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

/// One HTTP exchange to make.
struct WebRequest {
    std::string Method = "GET";
    std::string Url;
    /// Sent in this order.
    WebHeaders Headers;
    /// Sent only when not empty.
    std::string Body;
    /// Seconds; 0 sets no limit, though connecting is given up after five minutes.
    double ConnectTimeout = 0;
    double Timeout = 0;
};

/// How an exchange ended. Either the server answered (`Status` is set), or there was no answer at all.
struct WebResponse {
    /// 0 when no answer came.
    int Status = 0;
    /// The reason phrase of the status line, or what kept the answer from coming, in words.
    std::string StatusMessage;
    /// In the order received; names as the server wrote them.
    WebHeaders Headers;
    std::string Body;

    /// No connection, no such host, a broken transfer or a time-out.
    bool IsNetworkError() const { return Status == 0; }
    bool IsHttpError() const { return Status >= 400; }
    /// The first value of a header, whatever the case of its name; empty when there is none.
    std::string Header(std::string_view name) const;
};

namespace Web {

/// Starts the exchange and returns at once; the promise resolves on the main thread in a frame, never inside this
/// call, whatever the outcome, and never rejects. Requests run side by side, and none of them ever holds up a frame.
/// One still running when the `Runtime` ends never settles. A header that would break the request is an
/// `ArgumentError`.
Promise<WebResponse> Send(const WebRequest& request);

/// Escapes every byte but the unreserved ones as "%" and two lower-case hex digits, so that the text can stand as one
/// segment of a path or a query value.
std::string Escape(std::string_view text);

/// The same, but a space becomes "+", as forms write a query value.
std::string EscapeQueryValue(std::string_view text);

} // namespace Web

} // namespace Engine
