/*
 * Plays one match between two bots, a step at a time. The constructor draws the map and a style
 * for both seats; each step then judges the position and, only when that gives no result, lets the
 * active seat move. The caller has to stop at the first false, since a further step would count
 * the same position again.
 */
#include "server/validation/detail/ArenaMatch.h"

#include "backend/TextForms.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "kit/QxRandomHelper.h"
#include "rules/LoadPlayfield.h"
#include "server/validation/AiArena.h"

#include <memory>
#include <stdexcept>

namespace Log = Engine::Log;
using TextForms::OrNothing;
using Tovaro::Player;

namespace {

std::shared_ptr<Player> RandomBot(const char* id) {
    const VornCore::AIType style = QxRandomHelper::PickRandom(AiArena::Styles);
    return std::make_shared<Player>(Player{.Id = id, .Name = std::string(TextForms::Name(style))});
}

} // namespace

ArenaMatch::ArenaMatch(int number, const SOFields& catalogue, int repeatsForDraw)
    : number(number), repeatsForDraw(repeatsForDraw) {
    const std::vector<MapText> maps = catalogue.ActiveFields();
    if (maps.empty()) {
        throw std::runtime_error("no active fields");
    }
    const MapText map = QxRandomHelper::PickRandom(maps);
    gameplay.State = VornCore::LoadPlayfield(map.name, map.text);
    gameplay.State.players = {RandomBot("0"), RandomBot("1")};
    gameplay.State.activePlayer = gameplay.State.players[0];
}

bool ArenaMatch::Step() {
    result = Judge();
    return !result && PlayTurn();
}

std::optional<std::string> ArenaMatch::Judge() {
    const auto& [first, second] = gameplay.State.players;
    // The count is compared before it is raised, so the draw falls on visit `repeatsForDraw` + 2:
    // with 2, the visits compare 0, 1, 2 and 3, and the fourth is a draw. Tested ahead of the
    // outcome, it takes precedence over a win.
    if (occurrences[gameplay.State.ToLong()]++ > repeatsForDraw) {
        std::string draw = fmt::format("Draw between {} and {}", first->ToString(), second->ToString());
        Log::Info("{}", draw);
        return draw;
    }
    const auto [isFinished, winner, reason] = gameplay.CalculateOutcome();
    if (!isFinished) {
        return std::nullopt;
    }
    Log::Info("{}: winner {} reason {}", number, winner->ToString(), TextForms::Name(reason));
    // The seats are told apart by pointer, not by name, as both may have drawn the same style.
    return fmt::format("Winner: {} Loser: {}", *winner->Name, *(winner == first ? second : first)->Name);
}

bool ArenaMatch::PlayTurn() {
    const VornCore::Owner owner = gameplay.State.GetActivePlayerOwner();
    const int seat = VornCore::GameState::GetPlayerIdx(owner);
    const std::string& style = *gameplay.State.players[seat]->Name;

    const std::optional<VornCore::Turn> turn = AiArena::PickTurn(style, gameplay);
    Log::Info("{}: turn {} active player {}", number, OrNothing(turn), TextForms::Name(owner));
    if (!turn) {
        Log::Error("NULL TURN");
        return false;
    }

    // Settled on the position before the turn is applied. Without extra moves no random number is
    // drawn.
    const bool playsTwice =
        gameplay.State.GetExtraMoves(seat).a > 0 && Engine::Random::Range(0.0f, 1.0f) <= AiArena::ExtraTurnProbability;
    gameplay.ApplyTurn(*turn, false);
    if (playsTwice) {
        const std::optional<VornCore::Turn> extra = AiArena::PlayExtraTurn(style, gameplay, seat);
        Log::Info("{}: second turn {} active player {}", number, OrNothing(extra), TextForms::Name(owner));
    }
    return true;
}
