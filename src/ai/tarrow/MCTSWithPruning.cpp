/*
 * Drops the worst-scored share of a node's children when the descent first compares them, so that
 * simulations go to the better ones. The shared search calls `beforeSelection` on each node it
 * passes, and `unpruned` limits the cut to once per node. The root's children are tested for an
 * immediate win before this, but deeper nodes are cut on score alone.
 */
#include "ai/tarrow/MCTSWithPruning.h"

#include "ai/tarrow/detail/DefaultModel.h"
#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

#include <cmath>
#include <unordered_set>

namespace Tarrow {

using Detail::OrDefault;

MCTSWithPruning::MCTSWithPruning(std::shared_ptr<Model> _model) : model(OrDefault(std::move(_model))) {
    parseXML("Assets/Tarrow/DeafaultSettings.xml");
}

MCTSWithPruning::MCTSWithPruning(int _numbSimulations, double _exploreWeight, int _maxRollout,
                                 std::shared_ptr<Model> _model, double _pruningFactor, int _stopPruneAt,
                                 double _drawScore)
    : MCTSMasterAgent(_numbSimulations, _exploreWeight, _maxRollout, _drawScore), model(OrDefault(std::move(_model))),
      pruningFactor(_pruningFactor), stopPruningAt(_stopPruneAt) {}

MCTSWithPruning::MCTSWithPruning(std::shared_ptr<Model> _model, const std::string& settingsFile)
    : MCTSMasterAgent(settingsFile), model(OrDefault(std::move(_model))) {
    parseXML(settingsFile);
}

void MCTSWithPruning::parseXML(const std::string& settingsFile) {
    using namespace Detail;
    if (ReadSettings(settingsFile, "PruningSettings", Where::Anywhere, {{"PruneWorsePercent", &pruningFactor}}) ==
        ReadResult::Ok) {
        // The result is ignored on purpose of the flow: a file without StopAt does not bring in
        // the defaults below.
        ReadOptional(settingsFile, "PruningSettings", "StopAt", stopPruningAt);
        return;
    }
    pruningFactor = 0.2;
    stopPruningAt = 10;
    Engine::Log::Warning("Error reading settings file when constructing MCTSWithPruning. Default settings values used "
                         "(PruneWorstPercent = 0.2, StopAt = 10). File:{}",
                         settingsFile);
}

void MCTSWithPruning::beforeSelection(AIState& node) {
    if (node.unpruned) {
        prune(node);
    }
}

void MCTSWithPruning::prune(AIState& initState) {
    // Short lists stay whole and keep `unpruned` set, so this test is repeated at each visit.
    if (pruningFactor == 0 || std::ssize(initState.children) < stopPruningAt) {
        return;
    }
    for (const auto& child : initState.children) {
        child->stateScore = model->evaluate(*child);
    }
    const std::vector<AIState*> sorted = AIState::mergeSort(AIState::View(initState.children));
    // Rounded down: a factor of 0.2 on 12 children gives 2.4, so 2 go and 10 stay.
    const auto dropped = static_cast<std::size_t>(std::floor(pruningFactor * static_cast<double>(sorted.size())));
    AIState::Children kept;
    kept.reserve(sorted.size() - std::min(dropped, sorted.size()));
    // `sorted` ascends, so skipping the first `dropped` entries removes the lowest scores. The
    // kept children end up in score order, which matters for ties: selection takes the first of
    // equals, the final answer the last.
    for (std::size_t i = dropped; i < sorted.size(); ++i) {
        for (auto& owned : initState.children) {
            if (owned.get() == sorted[i]) {
                kept.push_back(std::move(owned));
                break;
            }
        }
    }
    // The assignment destroys the dropped children, so pointers in `sorted` to them are dead from
    // here on.
    initState.children = std::move(kept);
    // Without this, 10 children left from 12 would be cut again at the next visit when
    // `stopPruningAt` is 10.
    initState.unpruned = false;
}

} // namespace Tarrow
