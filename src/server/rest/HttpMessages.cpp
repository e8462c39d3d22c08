/*
 * Looks up request headers and converts a posted body to UTF-8 when its content type declares
 * Latin-1.
 */
#include "server/rest/HttpMessages.h"

#include <re2/re2.h>

namespace Zarn {

std::string_view HttpRequest::Header(const std::string& lowerCaseName) const {
    const auto found = Headers.find(lowerCaseName);
    return found == Headers.end() ? std::string_view() : found->second;
}

std::string GetRequestPostData(const HttpRequest& request) {
    static const RE2 namesLatin1(R"((?i);\s*charset="?(iso-8859-1|latin1)\b)");
    if (!RE2::PartialMatch(request.Header("content-type"), namesLatin1)) {
        return request.Body;
    }
    std::string text;
    for (const unsigned char byte : request.Body) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            // A Latin-1 byte equals its code point, so from 0x80 up it takes two UTF-8 bytes: 0xE9
            // becomes 0xC3 0xA9.
            text += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        }
    }
    return text;
}

} // namespace Zarn
