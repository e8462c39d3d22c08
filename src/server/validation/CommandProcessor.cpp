/*
 * Turns one request into one reply. Process logs the command and hands it to Run, which picks the
 * handler by the exact text of `cmd`. Handlers may raise freely, because Process catches
 * everything, logs the request's details and answers with the message.
 */
#include "server/validation/CommandProcessor.h"

#include "backend/TextForms.h"
#include "engine/core/Log.h"
#include "kit/QxDebug.h"
#include "kit/QxRandomHelper.h"
#include "rules/Assets.h"
#include "rules/LoadPlayfield.h"
#include "server/validation/ValidationAiUsers.h"
#include "server/validation/detail/Commands.h"

#include <memory>
#include <stdexcept>

namespace CommandProcessor {
namespace {

using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using VornCore::GameState;

JsonResult Create(const JsonRequest& request, std::span<const Field> fields,
                  const std::optional<Field>& minimalTestField) {
    const Field picked = QxRandomHelper::PickRandom(fields);
    // The random pick is made even when the test board replaces it. A test request without a test
    // board falls back to the pick.
    const Field& board = request.is_test_game && minimalTestField ? *minimalTestField : picked;
    GameState state = VornCore::LoadPlayfield(board.name, board.text);
    // Raised rather than returned, so that Process logs it and makes the error reply.
    if (request.player_id.empty()) {
        throw std::runtime_error("missing player_id");
    }

    Engine::Log::Info("create game as starting player");
    // Only seat 0 gets its player here. The active player is the same shared object, not a copy of
    // it.
    state.players[0] = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = request.player_id});
    state.activePlayer = state.players[0];
    return {
        .result = "ok", .message = "created", .state = GameState::ToJson(state), .active_player_id = request.player_id};
}

JsonResult Run(const JsonRequest& request, const Tovaro::Game& game, std::span<const Field> fields,
               const std::optional<Field>& minimalTestField) {
    if (request.cmd == "status") {
        return {.result = "ok", .message = "running"};
    }
    if (request.cmd == "create") {
        return Create(request, fields, minimalTestField);
    }
    if (request.cmd == "ai_setup") {
        // Raises when a bot has no password, so the reply holds the full list of accounts or is an
        // error.
        Json::Array<Tovaro::JsonAiUser> users = ValidationAiUsers::Users();
        return {.result = "ok", .message = "", .ai_users = std::move(users)};
    }
    if (request.cmd == "ai") {
        return Detail::PlayBotTurn(request, game);
    }
    if (request.cmd == "rate") {
        return Detail::Rate(request);
    }
    if (request.cmd == "is_valid_turn") {
        return Detail::CheckTurn(request);
    }
    // An unknown or empty command is answered without raising, so LogFailure does not run for it.
    return Detail::ErrorReply("not implemented");
}

// Writes the submitted state and turn beside the message, so that a rejected turn can be studied
// from the log. The running game is not among these lines.
void LogFailure(const JsonRequest& request, const Engine::Failure& failure) {
    const std::string message = failure.Message();
    Engine::Log::Error("{}", message);
    Engine::Log::Error("CMD {}", request.cmd);
    Engine::Log::Error("REQ_STATE {}", request.req_state);
    Engine::Log::Error("REQ_TURN {}", request.req_turn);
    Engine::Log::Error("{}", message);
    Engine::Log::Exception(failure);
}

} // namespace

JsonResult Process(const JsonRequest& request, const Tovaro::Game& game, std::span<const Field> fields,
                   const std::optional<Field>& minimalTestField) {
    Engine::Log::Info("processing cmd {} on running game {}", request.cmd, TextForms::OrNothing(request.running_game));
    // Lives until Process returns, so it spans the handling of a failure as well as the command
    // itself.
    const QxDebug::ProfileSample sample("Validation_" + request.cmd);
    try {
        return Run(request, game, fields, minimalTestField);
    } catch (...) {
        // Taken inside the handler, while the exception is still the current one; the log and the
        // reply then share this one failure.
        const auto failure = Engine::Failure::Current();
        LogFailure(request, failure);
        return Detail::ErrorReply(failure.Message());
    }
}

std::vector<Field> GetActiveFields(const Assets& assets) {
    return assets.Fields.ActiveFields();
}

} // namespace CommandProcessor
