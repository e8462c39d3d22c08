/*
 * Builds the errors that callers receive, putting the status in brackets after the text whenever
 * there is one. HTTP refusals come with a status, while socket refusals have theirs derived from
 * the server's code.
 */
#include "backend/nakama/detail/Failures.h"

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/StatusCodes.h"
#include "backend/nakama/detail/WireRecords.h"

#include <fmt/format.h>

namespace Nakama::Detail {

ClientError RefusalOf(int status, std::string_view reasonPhrase, std::string_view body) {
    WireError error;
    // When reading throws, the record keeps its defaults, so the code is 0 and the text falls back
    // to the reason phrase.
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

// Code 16 with an empty message gives "The game server refused the request. (401)".
ClientError RefusalOf(int code, std::string_view message) {
    const int status = StatusOfCode(code);
    return {fmt::format("{} ({})", message.empty() ? "The game server refused the request." : message, status), status,
            code};
}

// With no status to show, the text carries no number.
ClientError Unreachable() {
    return {"Cannot reach the game server. Please check the connection and try again.", 0, 0};
}

ClientError Unreadable(int status) {
    return {fmt::format("The game server's answer could not be read. ({})", status), status, 0};
}

} // namespace Nakama::Detail
