#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Zarn {

/// A request that has arrived whole. Nothing in it is unescaped.
struct HttpRequest {
    std::string Method;
    /// As the client sent it, such as "/games?page=2".
    std::string RawUrl;
    /// "/games"
    std::string Path;
    /// "page=2"
    std::string Query;
    /// By name in lower case. The values of a repeated header are joined by commas.
    std::map<std::string, std::string> Headers;
    std::string Body;

    /// Empty when there is no such header.
    std::string_view Header(const std::string& lowerCaseName) const;
};

/// The body as UTF-8, which it is taken to be unless its content type names ISO 8859-1.
std::string GetRequestPostData(const HttpRequest& request);

/// Sent once its handler has returned.
struct HttpResponse {
    int StatusCode = 200;
    /// Empty stands for the code's usual words. Any text is safe here: it is sent as one short line of printable ASCII.
    std::string StatusDescription;
    /// Not sent when empty.
    std::string ContentType;
    std::string Body;

    void WriteString(std::string_view text) { Body += text; }
};

} // namespace Zarn
