#pragma once

#include "ai/tarrow/AIAgent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarrow {

/// The upper-confidence tree search that the four variants share. Each simulation descends from the root by
///
///     U(d) = q(d) + exploreWeight * sqrt(2 ln(N + 1) / (n(d) + 0.1)) + bonus(d)
///
/// with n(d) the child's games, q(d) its wins per game (1 while unvisited) and N the root's games, taking the first
/// of equal values, and plays out from the node it reaches. The answer is the root child with the most games, the
/// last of equal ones; a child already won by its own mover is taken at once.
class MCTSMasterAgent : public AIAgent {
public:
    int numbSimulations = 500;
    double exploreWeight = 1.45;
    double drawScore = 0.5;
    /// A playout plays at most `maxRollout` - 1 moves; reaching the bound counts as a draw.
    int maxRollout = 64;
    /// A playout that reaches the bound undecided is credited with the game's estimate of its last position, where the
    /// game gives one, and not as a draw.
    bool estimateAtBound = false;
    /// Moves played in playouts since the agent was made.
    std::int64_t playoutMoves = 0;

protected:
    /// Base settings from "Assets/Tarrow/DefaultSettings.xml".
    MCTSMasterAgent();
    explicit MCTSMasterAgent(const std::string& fileName);
    MCTSMasterAgent(int _numbSimulations, double _exploreWeight, int _maxRollout, double _drawScore);

    void mainAlgorithm(AIState& initialState) override;

    /// One playout from a leaf, and the crediting of its result.
    virtual void rollout(AIState& rolloutStart) = 0;

    /// Plays uniformly random moves from `rolloutStart`, credits the result and drops the nodes below its children.
    void randomRollout(AIState& rolloutStart);
    /// Credits a decided node: a win for its own mover, a loss for the other, else a draw.
    void creditDecided(AIState& node, int winner) const;
    /// Credits `rolloutStart` with a playout that stopped undecided at `last`: a draw, or the estimate of `last`.
    void creditUndecided(AIState& rolloutStart, AIState& last, std::optional<double> estimate);

    virtual std::string_view noChildrenMessage() const { return "Tarrow: Error: State supplied has no children."; }
    virtual bool publishesProgress() const { return false; }
    /// Called on the root once it is expanded.
    virtual void onExpanded(AIState& /*root*/) {}
    /// Called on each node of the descent before its children are compared.
    virtual void beforeSelection(AIState& /*node*/) {}
    /// Added to a child's selection value.
    virtual double selectionBonus(AIState& /*child*/) { return 0; }

private:
    void parseXML(const std::string& filePath);
};

} // namespace Tarrow
