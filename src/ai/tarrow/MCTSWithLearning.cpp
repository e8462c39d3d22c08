/*
 * Plays out from a leaf with a mix of random moves and moves picked by the network's score, and
 * leaves the nodes it built in the tree. Since the shared descent continues until a node has no
 * children, a later simulation can walk down through an earlier playout before it starts its own.
 * Only the node where the playout began, and its ancestors, are credited, so the deeper nodes
 * begin with no games.
 */
#include "ai/tarrow/MCTSWithLearning.h"

#include "ai/tarrow/detail/DefaultModel.h"
#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

namespace Tarrow {

using Detail::OrDefault;

MCTSWithLearning::MCTSWithLearning(int _numbSimulations, double _exploreWeight, int _maxRollout,
                                   std::shared_ptr<Model> _model, double _epsilon, double _drawScore)
    : MCTSMasterAgent(_numbSimulations, _exploreWeight, _maxRollout, _drawScore), model(OrDefault(std::move(_model))),
      epsilon(_epsilon) {}

MCTSWithLearning::MCTSWithLearning(std::shared_ptr<Model> _model) : model(OrDefault(std::move(_model))) {
    parseXML("Assets/Tarrow/DeafaultSettings.xml");
}

MCTSWithLearning::MCTSWithLearning(std::shared_ptr<Model> _model, const std::string& settingsFile)
    : MCTSMasterAgent(settingsFile), model(OrDefault(std::move(_model))) {
    parseXML(settingsFile);
}

// The base constructor has read its own settings by the time this runs; only `epsilon` is set
// here.
void MCTSWithLearning::parseXML(const std::string& settingsFile) {
    using namespace Detail;
    if (ReadSettings(settingsFile, "RolloutSettings", Where::Anywhere, {{"Epsilon", &epsilon}}) != ReadResult::Ok) {
        epsilon = 0.2;
        Engine::Log::Warning("Tarrow: Error reading settings file when constructing MCTSWithLearning. Default "
                             "settings values used (Epsilon = 0.2). File:{}",
                             settingsFile);
    }
}

void MCTSWithLearning::onExpanded(AIState& root) {
    root.treeNode = true;
    for (const auto& child : root.children) {
        child->treeNode = true;
    }
}

void MCTSWithLearning::rollout(AIState& rolloutStart) {
    if (const int winner = rolloutStart.getWinner(); winner >= 0) {
        creditDecided(rolloutStart, winner);
        return;
    }
    AIState::Children* list = &rolloutStart.generateChildren();
    bool isCredited = false;
    // A bound below 2 allows no move: the leaf is still expanded, and the simulation is credited
    // as a draw.
    if (maxRollout >= 2) {
        for (int k = 1; !list->empty();) {
            if (isStopped()) {
                return;
            }
            AIState* taken = nullptr;
            // With an `epsilon` of 0.2, about one move in five goes to the best-scored child. The
            // network runs only on those rounds, since scoring a whole list costs far more than
            // one draw.
            if (randGen.Unit() < epsilon) {
                for (const auto& node : *list) {
                    if (!node->stateScore) {
                        node->stateScore = model->evaluate(*node);
                    }
                }
                taken = AIState::mergeSort(AIState::View(*list)).back();
            } else {
                taken = (*list)[static_cast<std::size_t>(randGen.Below(list->size()))].get();
            }
            if (const int winner = taken->getWinner(); winner >= 0) {
                rolloutStart.addResult(winner, drawScore);
                isCredited = true;
                break;
            }
            list = &taken->generateChildren();
            if (++k >= maxRollout) {
                break;
            }
        }
    }
    // Reached undecided, by the bound or for want of moves. `estimateAtBound` plays no part here.
    if (!isCredited) {
        rolloutStart.addDraw(drawScore);
    }
    // Only the first level is marked as admitted, although the nodes further down are kept as
    // well.
    for (const auto& child : rolloutStart.children) {
        child->treeNode = true;
    }
}

} // namespace Tarrow
