#include "backend/StringSerializationAPI.h"
#include "backend/TextForms.h"
#include "engine/core/Log.h"
#include "rules/Gameplay.h"
#include "server/validation/detail/Commands.h"

#include <algorithm>
#include <span>

namespace CommandProcessor::Detail {
namespace {

namespace Log = Engine::Log;
using TextForms::OrNothing;
using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using VornCore::Gameplay;
using VornCore::GameState;
using VornCore::Turn;

auto IsBy(std::string_view playerId) {
    return [playerId](const Turn& turn) { return Required(turn.player, "player of a turn").Id == playerId; };
}

/// The one id that every turn of the group has to name.
std::string_view MoverOf(const JsonRequest& request, std::span<const Turn> turns) {
    const bool isScripted = std::ranges::any_of(turns, IsBy(ScriptedOpponent)) &&
                            PlaysScriptedSeat(GameState::FromJson(request.running_game->state), request.player_id);
    return isScripted ? ScriptedOpponent : request.player_id;
}

void LogSeats(char label, const GameState& state) {
    Log::Info("{} Player0={} Player1={} Active={}", label, OrNothing(state.players[0]), OrNothing(state.players[1]),
              OrNothing(state.activePlayer));
}

/// The stored match with the mover in it: the second player takes a seat with their first turn.
Gameplay OpenMatch(const JsonRequest& request, std::string_view mover) {
    Log::Info("A---\n{}\n---", request.running_game->state);
    Log::Info("B---\n{}\n---", request.req_turn);
    Log::Info("C---\n{}\n---", request.req_state);

    Gameplay gameplay;
    gameplay.State = GameState::FromJson(request.running_game->state);
    LogSeats('A', gameplay.State);
    gameplay.State.TryToAddPlayer(mover);
    LogSeats('B', gameplay.State);
    return gameplay;
}

/// False at the first turn that is not allowed.
bool Play(Gameplay& gameplay, std::span<const Turn> turns) {
    for (const Turn& turn : turns) {
        // While the second seat is empty nobody becomes active, and the rules alone would allow move after move.
        const bool isSecondNormalMove = !turn.isExtra && !gameplay.History.empty();
        if (isSecondNormalMove || !gameplay.IsValidTurn(turn)) {
            return false;
        }
        gameplay.ApplyTurn(turn, false);
    }
    return true;
}

JsonResult Accept(const Gameplay& gameplay) {
    const VornCore::Outcome outcome = gameplay.CalculateOutcome();
    std::optional<std::string> winnerId = outcome.winner ? outcome.winner->Id : std::nullopt;
    Log::Info("isFinished={} winner={}", TextForms::Flag(outcome.isFinished), OrNothing(outcome.winner));
    Log::Info("winnerId={}", winnerId.value_or(""));

    std::string state = GameState::ToJson(gameplay.State);
    Log::Info("D---\n{}\n---", state);
    return {.result = "ok", .message = "", .state = std::move(state), .winner_id = std::move(winnerId)};
}

} // namespace

JsonResult CheckTurn(const JsonRequest& request) {
    const auto group = StringSerializationAPI::Deserialize<std::optional<VornCore::TurnGroup>>(request.req_turn);
    // The submitter's state has to be readable, but the reply is worked out from the stored one.
    StringSerializationAPI::Deserialize<std::optional<GameState>>(request.req_state);

    const Tovaro::JsonRunningGame& match = Required(request.running_game, "running_game");
    if (match.state.empty()) {
        return {.result = "ok", .message = "empty initial state"};
    }

    Log::Info("active outer={} playerId={} runningGame={}", match.activePlayerId, request.player_id, match.ToString());
    if (match.activePlayerId != request.player_id) {
        Log::Info("not the active player");
        return ErrorReply("not the active player");
    }
    if (!group || group->turns.empty()) {
        Log::Info("empty turn");
        return ErrorReply("empty turn");
    }
    const std::string_view mover = MoverOf(request, group->turns);
    if (!std::ranges::all_of(group->turns, IsBy(mover))) {
        Log::Info("not the active player in turn");
        return ErrorReply("not the active player");
    }

    Gameplay gameplay = OpenMatch(request, mover);
    return Play(gameplay, group->turns) ? Accept(gameplay) : ErrorReply("invalid turn");
}

} // namespace CommandProcessor::Detail
