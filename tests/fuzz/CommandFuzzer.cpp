#include "backend/StringSerializationAPI.h"
#include "engine/core/Log.h"
#include "fuzz/Fuzzer.h"
#include "kit/QxRandomHelper.h"
#include "rules/GameState.h"
#include "server/validation/CommandProcessor.h"

#include <algorithm>

using StringSerializationAPI::Deserialize;
using StringSerializationAPI::Serialize;
using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using VornCore::GameState;

namespace {

std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

/// The input is a request on one line. Two more lines may give its state and its turn group, free of escapes.
std::optional<JsonRequest> ReadRequest(std::string_view text) {
    JsonRequest request;
    try {
        request = Deserialize<JsonRequest>(TakeLine(text));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    if (request.running_game && !text.empty()) {
        request.running_game->state = TakeLine(text);
        request.req_turn = text;
    }
    return request;
}

/// Every reply can be sent and read, and an error holds nothing but its message.
JsonResult Process(const JsonRequest& request) {
    const CommandProcessor::Field fields[] = {{"small", "322\n114"}};
    JsonResult result = CommandProcessor::Process(request, {}, fields);
    const std::string written = Serialize(result);
    Deserialize<JsonResult>(written);
    Check(result.result == "ok" || written == Serialize(JsonResult{.result = "error", .message = result.message}));
    if (result.state) {
        GameState::FromJson(*result.state);
    }
    return result;
}

/// When it was the bot's turn, the referee accepts what it played and arrives at the same position.
void SubmitBotTurn(JsonRequest request, const JsonResult& picked) {
    const std::string botId = request.running_game->activePlayerId;
    const GameState stored = GameState::FromJson(request.running_game->state);
    if (stored.GetPlayerIdx(botId) < 0 || !stored.activePlayer || stored.activePlayer->Id != botId) {
        return;
    }
    const JsonResult checked = Process({.cmd = "is_valid_turn",
                                        .req_turn = *picked.turn,
                                        .req_state = *picked.state,
                                        .running_game = std::move(request.running_game),
                                        .player_id = botId});
    Check(checked.state && GameState::FromJson(*checked.state).ToLong() == GameState::FromJson(*picked.state).ToLong());
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The log lines are formatted only while somebody listens.
    const Engine::Connection hook = Engine::Log::Listen([](const Engine::LogEntry&) {});
    QxRandomHelper::Seed(1);
    if (const std::optional<JsonRequest> request = ReadRequest(AsText(data, size))) {
        if (const JsonResult result = Process(*request); result.turn) {
            SubmitBotTurn(*request, result);
        }
    }
    return 0;
}
