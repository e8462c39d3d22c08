#pragma once

#include "ai/tarrow/MCTSMasterAgent.h"

namespace Tarrow {

/// The plain tree search, with uniformly random playouts. It publishes its progress in `_progress`.
class MCTSSimpleAgent : public MCTSMasterAgent {
public:
    explicit MCTSSimpleAgent(const std::string& file) : MCTSMasterAgent(file) {}
    MCTSSimpleAgent(int _numbSimulations, double _exploreWeight, int _maxRollout, double _drawScore)
        : MCTSMasterAgent(_numbSimulations, _exploreWeight, _maxRollout, _drawScore) {}

protected:
    void rollout(AIState& rolloutStart) override { randomRollout(rolloutStart); }
    bool publishesProgress() const override { return true; }
};

} // namespace Tarrow
