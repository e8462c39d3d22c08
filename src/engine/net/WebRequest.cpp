/*
 * Hands requests over to the running transfers and escapes text for URLs. `Send` gives the
 * transfers the same promise that it returns, so the caller waits on what they settle. Both
 * escapers share one loop and differ only in what a space becomes.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/detail/WebTransfers.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace Engine {
namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string EscapeWith(std::string_view text, std::string_view space) {
    std::string escaped;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            escaped += c;
        } else if (c == ' ') {
            escaped += space;
        } else {
            // Works on bytes, so "é" in UTF-8 becomes "%c3%a9"; the cast keeps bytes above 127
            // from being formatted as negative numbers.
            fmt::format_to(std::back_inserter(escaped), "%{:02x}", static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

} // namespace

std::string WebResponse::Header(std::string_view name) const {
    const auto found =
        std::ranges::find_if(Headers, [&](const auto& header) { return Detail::IsSameName(header.first, name); });
    // A header present with an empty value gives the same result as a missing one.
    return found == Headers.end() ? "" : found->second;
}

Promise<WebResponse> Web::Send(const WebRequest& request) {
    const Promise<WebResponse> result("Web::Send");
    Detail::WebTransfers::Current().Add(request, result);
    return result;
}

std::string Web::Escape(std::string_view text) {
    return EscapeWith(text, "%20");
}

std::string Web::EscapeQueryValue(std::string_view text) {
    return EscapeWith(text, "+");
}

} // namespace Engine
