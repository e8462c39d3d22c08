#pragma once

#include "ai/tarrow/MCTSMasterAgent.h"
#include "ai/tarrow/Model.h"

#include <memory>
#include <string>

namespace Tarrow {

/// The tree search whose playout moves follow the value network with probability `epsilon`. It keeps every playout
/// node in its tree, so the tree grows by a whole playout per simulation.
class MCTSWithLearning : public MCTSMasterAgent {
public:
    std::shared_ptr<Model> model;
    double epsilon = 0.2;

    /// A null model is replaced by a default one, as in every agent that holds one.
    MCTSWithLearning(int _numbSimulations, double _exploreWeight, int _maxRollout, std::shared_ptr<Model> _model,
                     double _epsilon, double _drawScore);
    /// Base settings from "Assets/Tarrow/DefaultSettings.xml", `epsilon` from "Assets/Tarrow/DeafaultSettings.xml".
    explicit MCTSWithLearning(std::shared_ptr<Model> _model);
    MCTSWithLearning(std::shared_ptr<Model> _model, const std::string& settingsFile);

protected:
    void rollout(AIState& rolloutStart) override;
    std::string_view noChildrenMessage() const override { return "Tarrow: Error: State supplied has no childern."; }
    void onExpanded(AIState& root) override;

private:
    void parseXML(const std::string& settingsFile);
};

} // namespace Tarrow
