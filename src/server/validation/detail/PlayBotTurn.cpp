#include "engine/core/Log.h"
#include "kit/QxRandomHelper.h"
#include "rules/Gameplay.h"
#include "server/validation/AiArena.h"
#include "server/validation/CommandProcessor.h"
#include "server/validation/detail/Commands.h"

#include <algorithm>
#include <memory>

namespace CommandProcessor {
namespace {

using Tovaro::JsonResult;
using Tovaro::Player;
using VornCore::Gameplay;
using VornCore::GameState;

constexpr float StickerProbability = 0.75f;

bool Happens(float probability) {
    return QxRandomHelper::Next() < probability;
}

/// Makes the bot's seat the active one: its own, else the scripted opponent's, else an empty one that it takes.
/// With none of these the stored active player stays.
void ActivateBot(GameState& state, const std::string& botId) {
    const auto isEmpty = [](const std::shared_ptr<Player>& seat) { return !seat || !seat->Id; };
    if (const int own = state.GetPlayerIdx(botId); own >= 0) {
        state.activePlayer = state.players[own];
    } else if (Detail::PlaysScriptedSeat(state, botId)) {
        state.activePlayer = state.players[state.GetPlayerIdx(Detail::ScriptedOpponent)];
    } else if (const auto empty = std::ranges::find_if(state.players, isEmpty); empty != state.players.end()) {
        *empty = std::make_shared<Player>(Player{.Id = botId, .Name = "myself"});
        state.activePlayer = *empty;
    }
}

/// A greeting on the bot's first turn, thanks on its last; the thanks win when a turn is both.
std::optional<std::string> PickSticker(const Tovaro::JsonRunningGame& match, const Gameplay& gameplay) {
    std::optional<std::string> sticker;
    if (match.turns && match.turns->size() <= 1 && Happens(StickerProbability)) {
        sticker = "glhf";
    }
    if (gameplay.CalculateOutcome().isFinished && Happens(StickerProbability)) {
        sticker = "gg";
    }
    return sticker;
}

} // namespace

JsonResult pickTurn(const Tovaro::JsonRequest& request, const Tovaro::Game& /*game*/, float extraTurnProbability) {
    const Tovaro::JsonRunningGame& match = Detail::Required(request.running_game, "running_game");
    Gameplay gameplay;
    gameplay.State = GameState::FromJson(match.state);
    // A bot that held no seat when it was asked takes no extra turn.
    const int heldSeat = gameplay.State.GetPlayerIdx(match.activePlayerId);
    ActivateBot(gameplay.State, match.activePlayerId);

    const std::optional<VornCore::Turn> turn = AiArena::PickTurn(request.config, gameplay);
    if (!turn) {
        return Detail::ErrorReply("invalid turn");
    }
    gameplay.ApplyTurn(*turn, false);
    if (!gameplay.CalculateOutcome().isFinished && gameplay.State.GetExtraMoves(heldSeat).a > 0 &&
        Happens(extraTurnProbability)) {
        AiArena::PlayExtraTurn(request.config, gameplay, heldSeat);
    }

    std::string group =
        VornCore::TurnGroup::ToJson({.turns = gameplay.History, .Sticker = PickSticker(match, gameplay)});
    return {.result = "ok", .message = "", .state = GameState::ToJson(gameplay.State), .turn = std::move(group)};
}

JsonResult Detail::PlayBotTurn(const Tovaro::JsonRequest& request, const Tovaro::Game& game) {
    try {
        return pickTurn(request, game, AiArena::ExtraTurnProbability);
    } catch (const std::exception& error) {
        Engine::Log::Warning("pickTurn with extra failed with {}", error.what());
        return pickTurn(request, game, 0);
    }
}

} // namespace CommandProcessor
