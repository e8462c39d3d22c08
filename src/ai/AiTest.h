#pragma once

#include "ai/VornAiState.h"
#include "ai/tarrow/AIAgent.h"
#include "config/TutorialPositions.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "rules/GameState.h"
#include "rules/SOFields.h"
#include "rules/Turn.h"

#include <memory>
#include <vector>

/// Lets the tree search play the game: the soft-pruning agent with the game's trained model as seat 0 against the
/// random agent as seat 1, on the fixed board of `VornAiState`, one move at a time. Each position is shown on the
/// play screen by the scene's tutorial runner, with arrows for the last two moves. It keeps its pace while the window
/// is in the background.
class AiTest : public Engine::Component {
    /// The tree of the search under way. Declared before the agents, so that they stop before it goes.
    std::unique_ptr<VornAiState> root;

public:
    std::unique_ptr<Tarrow::AIAgent> agent0;
    std::unique_ptr<Tarrow::AIAgent> agent1;
    /// Shows the search's progress and the adapter's counters.
    Engine::Ref<Engine::Label> TextProgress;
    /// From square to square of the last moves, the newest last.
    std::vector<Tutorial::Arrow> arrows;
    /// The start position is the first map of the catalogue, moved onto the fixed board.
    SOFields Fields;

    /// "38 % W 120 L 98 U 5000": the progress and the winner evaluations so far.
    static std::string ProgressText(float progress, int wins, int losses, int unfinished);
    /// The map text of the position, the top row first, with the finish squares under the pieces.
    static std::string ToMapText(const VornCore::GameState& state);
    /// Has the tutorial runner put the position on the play screen, with `arrows`, the board locked. Without a runner
    /// in the scene, nothing is shown.
    void Show(const VornCore::GameState& state);

    /// Runs the game from `state`; `agent0` and `agent1` must be set. Ends when the rules report the end, or when the
    /// side to move has no move.
    Engine::Routine CoroRun(VornCore::GameState state);

private:
    void Start() override;
    void OnDisable() override;

    Engine::Routine StartRoutine_();
};
