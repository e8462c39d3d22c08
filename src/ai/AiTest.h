#pragma once

#include "ai/VornAiState.h"
#include "ai/tarrow/AIAgent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "rules/GameState.h"
#include "rules/SOFields.h"
#include "rules/Turn.h"

#include <functional>
#include <memory>
#include <vector>

/// Lets the tree search play the game: the soft-pruning agent with the game's trained model as seat 0 against the
/// random agent as seat 1, on the fixed board of `VornAiState`, one move at a time, each position shown with
/// arrows for the last two moves.
class AiTest : public Engine::Component {
    /// The tree of the search under way. Declared before the agents, so that they stop before it goes.
    std::unique_ptr<VornAiState> root;

public:
    std::unique_ptr<Tarrow::AIAgent> agent0;
    std::unique_ptr<Tarrow::AIAgent> agent1;
    /// Shows the search's progress and the adapter's counters.
    Engine::Ref<Engine::Label> TextProgress;
    /// The last moves, the newest last.
    std::vector<VornCore::Turn> arrows;
    /// The start position is the first map of the catalogue, moved onto the fixed board.
    SOFields Fields;
    /// Puts a position on the screen, with the moves to mark.
    std::function<void(const VornCore::GameState&, const std::vector<VornCore::Turn>&)> Show;

    /// "38 % W 120 L 98 U 5000": the progress and the winner evaluations so far.
    static std::string ProgressText(float progress, int wins, int losses, int unfinished);

    /// Runs the game from `state`; `agent0` and `agent1` must be set. Ends when the rules report the end, or when the
    /// side to move has no move.
    Engine::Routine CoroRun(VornCore::GameState state);

private:
    void Start() override;
    void OnDisable() override;

    Engine::Routine StartRoutine_();
};
