#pragma once

#include "ai/tarrow/AIAgent.h"
#include "ai/tarrow/Model.h"

#include <memory>

namespace Tarrow {

/// Plays the child that the value network scores highest, the first of equal ones, or a child already won.
class ModelBasedAgent : public AIAgent {
public:
    std::shared_ptr<Model> model;

    /// A null model is replaced by a default one, with a message.
    explicit ModelBasedAgent(std::shared_ptr<Model> _model);

protected:
    void mainAlgorithm(AIState& initalState) override;
};

} // namespace Tarrow
