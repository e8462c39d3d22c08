#include "backend/nakama/detail/Failures.h"

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/detail/WireRecords.h"

#include <fmt/format.h>

namespace Nakama::Detail {
namespace {

/// The server's own table from its codes to HTTP statuses.
int StatusOfCode(int code) {
    switch (code) {
    case 3:
    case 9:
    case 11:
        return 400;
    case 16:
        return 401;
    case 7:
        return 403;
    case 5:
        return 404;
    case 6:
    case 10:
        return 409;
    case 8:
        return 429;
    case 12:
        return 501;
    case 14:
        return 503;
    case 4:
        return 504;
    default:
        return 500;
    }
}

} // namespace

ClientError RefusalOf(int status, std::string_view reasonPhrase, std::string_view body) {
    WireError error;
    try {
        error = StringSerializationAPI::Deserialize<WireError>(body);
    } catch (const std::exception&) {
        // A proxy's page, or the plain text of a refused socket: the status says enough.
    }
    std::string text = !error.message.empty()  ? error.message
                       : !reasonPhrase.empty() ? std::string(reasonPhrase)
                                               : "The game server refused the request.";
    return {fmt::format("{} ({})", text, status), status, error.code};
}

ClientError RefusalOf(int code, std::string_view message) {
    const int status = StatusOfCode(code);
    return {fmt::format("{} ({})", message.empty() ? "The game server refused the request." : message, status), status,
            code};
}

ClientError Unreachable() {
    return {"Cannot reach the game server. Please check the connection and try again.", 0, 0};
}

ClientError Unreadable(int status) {
    return {fmt::format("The game server's answer could not be read. ({})", status), status, 0};
}

} // namespace Nakama::Detail
