#pragma once

#include "ai/tarrow/MCTSMasterAgent.h"
#include "ai/tarrow/Model.h"

#include <memory>
#include <string>

namespace Tarrow {

/// The tree search that adds `softPruneWeight` times the value network's score of a child to its selection value.
class MCTSWithSoftPruning : public MCTSMasterAgent {
public:
    std::shared_ptr<Model> model;
    double softPruneWeight = 0.1;

    /// Base settings from "Assets/Tarrow/DefaultSettings.xml", the weight from "Assets/Tarrow/DeafaultSettings.xml".
    explicit MCTSWithSoftPruning(std::shared_ptr<Model> _model);
    MCTSWithSoftPruning(int _numbSimulations, double _exploreWeight, int _maxRollout, std::shared_ptr<Model> _model,
                        double _softPruneWeight, double _drawScore);
    MCTSWithSoftPruning(std::shared_ptr<Model> _model, const std::string& settingsFile);

protected:
    void rollout(AIState& rolloutStart) override { randomRollout(rolloutStart); }
    std::string_view noChildrenMessage() const override { return "Tarrow Error: State supplied has no children."; }
    /// Scores a child the first time it is compared, and keeps the score in it.
    double selectionBonus(AIState& child) override;

private:
    void parseXML(const std::string& settingsFile);
};

} // namespace Tarrow
