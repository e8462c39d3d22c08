#pragma once

#include "ai/tarrow/AIAgent.h"

namespace Tarrow {

/// Plays a uniformly random child, or none when there is none.
class RandomAgent : public AIAgent {
public:
    RandomAgent() = default;

protected:
    void mainAlgorithm(AIState& initalState) override {
        const AIState::Children& list = initalState.generateChildren();
        answer(list.empty() ? nullptr : list[static_cast<std::size_t>(randGen.Below(list.size()))].get());
    }
};

} // namespace Tarrow
