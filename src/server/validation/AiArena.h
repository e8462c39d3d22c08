#pragma once

#include "engine/core/Component.h"
#include "rules/Gameplay.h"
#include "rules/SOFields.h"
#include "rules/VornAi.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Plays bots of random styles against each other on the active maps, a turn a frame, and logs a tally of the results.
class AiArena : public Engine::Component {
public:
    static constexpr std::array Styles{VornCore::AIType::Sprinter, VornCore::AIType::AgressiveSprinter,
                                       VornCore::AIType::DefensiveSprinter, VornCore::AIType::AgDefSprinter};
    /// How often a bot that holds an extra move spends it.
    static constexpr float ExtraTurnProbability = 0.75f;

    /// A match is drawn at a position that has already occurred more often than this.
    int RepeatsForDraw = 2;
    int concurrentGames = 1;
    /// No match starts once this many have ended; those under way are played out.
    int gamesToPlay = 0;
    SOFields Fields;

    int gamesRunning = 0;
    /// A match that failed counts here, but not in `Results`.
    int gamesFinished = 0;
    /// The tally has been logged.
    bool ArenaIsClosed = false;
    /// How often each result occurred, in the order of first occurrence.
    std::vector<std::pair<std::string, int>> Results;

    /// The active player's turn in the play style of exactly that name. None for another name or without a legal move.
    static std::optional<VornCore::Turn> PickTurn(std::string_view style, const VornCore::Gameplay& gameplay);

    /// Picks and plays an extra turn for a seat that holds one. When it has no legal move, nothing changes.
    static std::optional<VornCore::Turn> PlayExtraTurn(std::string_view style, VornCore::Gameplay& gameplay, int seat);

private:
    void Update() override;

    Engine::Routine PlayGame();
    void Count(const std::string& result);
    void Close();
};
