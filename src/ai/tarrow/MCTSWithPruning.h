#pragma once

#include "ai/tarrow/MCTSMasterAgent.h"
#include "ai/tarrow/Model.h"

#include <memory>
#include <string>

namespace Tarrow {

/// The tree search that drops the worst-scored share of a node's children on its first visit, once the node has at
/// least `stopPruningAt` of them. The survivors stay in ascending score order.
class MCTSWithPruning : public MCTSMasterAgent {
public:
    std::shared_ptr<Model> model;
    /// The share dropped, from 0 to below 1.
    double pruningFactor = 0.2;
    int stopPruningAt = 0;

    /// Base settings from "Assets/Tarrow/DefaultSettings.xml", the rest from "Assets/Tarrow/DeafaultSettings.xml".
    explicit MCTSWithPruning(std::shared_ptr<Model> _model);
    MCTSWithPruning(int _numbSimulations, double _exploreWeight, int _maxRollout, std::shared_ptr<Model> _model,
                    double _pruningFactor, int _stopPruneAt, double _drawScore);
    /// "PruneWorsePercent" of "PruningSettings", and its optional "StopAt".
    MCTSWithPruning(std::shared_ptr<Model> _model, const std::string& settingsFile);

protected:
    void rollout(AIState& rolloutStart) override { randomRollout(rolloutStart); }
    std::string_view noChildrenMessage() const override { return "Tarrow Error: State supplied has no children."; }
    void beforeSelection(AIState& node) override;

private:
    void parseXML(const std::string& settingsFile);
    void prune(AIState& initState);
};

} // namespace Tarrow
