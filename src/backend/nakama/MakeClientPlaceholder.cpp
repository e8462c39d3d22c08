// Stands in until the wire client is built: no server can be reached yet, but a stored token can be read.

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/NakamaClient.h"
#include "engine/core/Errors.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <exception>
#include <string>

namespace Nakama {
namespace {

struct Claims {
    std::string uid;
    std::string usn;
    std::int64_t exp = 0;
};
BOOST_DESCRIBE_STRUCT(Claims, (), (uid, usn, exp))

/// Unpadded base64url; none for a character outside its alphabet.
std::optional<std::string> DecodeBase64Url(const std::string& text) {
    std::string decoded;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '-') {
            value = 62;
        } else if (c == '_') {
            value = 63;
        } else {
            return std::nullopt;
        }
        // Each character adds six bits, and a byte is taken from the top once eight are waiting.
        // For "TWFu", T is 19 and W is 22, so `bits` is 1238 and `count` 12; shifting right by 4
        // gives 77, the letter M, and four bits wait for the next character. Older bits stay above
        // and are cut by the 0xFF mask or pushed out of the unsigned value.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            decoded.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // Fewer than eight bits left over are dropped, so a single character decodes to an empty text.
    return decoded;
}

} // namespace

std::optional<Session> Session::Restore(const std::string& authToken) {
    const std::size_t first = authToken.find('.');
    const std::size_t second = first == std::string::npos ? first : authToken.find('.', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    // The middle part, without its dots: for "a.b.c" the dots are at 1 and 3, and one character
    // from position 2 is taken.
    const auto json = DecodeBase64Url(authToken.substr(first + 1, second - first - 1));
    if (!json) {
        return std::nullopt;
    }
    try {
        const auto claims = StringSerializationAPI::Deserialize<Claims>(*json);
        if (claims.uid.empty()) {
            return std::nullopt;
        }
        return Session{.AuthToken = authToken, .UserId = claims.uid, .Username = claims.usn, .ExpireTime = claims.exp};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Throws for every configuration, so no caller gets a null client to check for.
std::unique_ptr<Client> MakeClient(const ClientConfig&) {
    throw Engine::InvalidOperationError("the game server's client is not built yet");
}

} // namespace Nakama
