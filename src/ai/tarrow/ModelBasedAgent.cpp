/*
 * Chooses a move by looking one step ahead: it expands the given state, scores its children with
 * the value network and answers with the top one.
 */
#include "ai/tarrow/ModelBasedAgent.h"

#include "engine/core/Log.h"

namespace Tarrow {

ModelBasedAgent::ModelBasedAgent(std::shared_ptr<Model> _model) : model(std::move(_model)) {
    if (!model) {
        Engine::Log::Warning("Tarrow Error: Supplied model is null when creating ModelBasedAgent. Empty model used.");
        model = std::make_shared<Model>();
    }
}

void ModelBasedAgent::mainAlgorithm(AIState& initalState) {
    const AIState::Children& list = initalState.generateChildren();
    if (list.empty()) {
        Engine::Log::Warning("Tarrow Error: State supplied has no children.");
        answer(nullptr);
        return;
    }
    for (const auto& child : list) {
        // Leaves without answering, since only some of the children have been scored at this
        // point.
        if (isStopped()) {
            return;
        }
        // Tested before scoring, so a win ends the search at once, whatever earlier children
        // scored.
        if (child->getWinner() == child->playerIndex) {
            answer(child.get());
            return;
        }
        child->stateScore = model->evaluate(*child);
    }
    answer(AIState::mergeSort(AIState::View(list)).back());
}

} // namespace Tarrow
