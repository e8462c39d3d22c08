/*
 * Steers a tree search towards children that a value network rates highly, without removing the
 * others. The constructors settle the model and the weight, and selectionBonus then turns a
 * child's score into an extra term for the base search.
 */
#include "ai/tarrow/MCTSWithSoftPruning.h"

#include "ai/tarrow/detail/DefaultModel.h"
#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

namespace Tarrow {

using Detail::OrDefault;

MCTSWithSoftPruning::MCTSWithSoftPruning(std::shared_ptr<Model> _model) : model(OrDefault(std::move(_model))) {
    parseXML("Assets/Tarrow/DeafaultSettings.xml");
}

MCTSWithSoftPruning::MCTSWithSoftPruning(int _numbSimulations, double _exploreWeight, int _maxRollout,
                                         std::shared_ptr<Model> _model, double _softPruneWeight, double _drawScore)
    : MCTSMasterAgent(_numbSimulations, _exploreWeight, _maxRollout, _drawScore), model(OrDefault(std::move(_model))),
      softPruneWeight(_softPruneWeight) {}

MCTSWithSoftPruning::MCTSWithSoftPruning(std::shared_ptr<Model> _model, const std::string& settingsFile)
    : MCTSMasterAgent(settingsFile), model(OrDefault(std::move(_model))) {
    parseXML(settingsFile);
}

void MCTSWithSoftPruning::parseXML(const std::string& settingsFile) {
    using namespace Detail;
    // A failed read sets the weight explicitly, so the field matches the value the message
    // reports.
    if (ReadSettings(settingsFile, "PruningSettings", Where::Anywhere, {{"SoftPruneWeight", &softPruneWeight}}) !=
        ReadResult::Ok) {
        softPruneWeight = 0.1;
        Engine::Log::Warning("Error reading settings file when constructing MCTSWithSoftPruning. Default settings "
                             "values used (SoftPruneWeight = 0.1).\nFile:{}",
                             settingsFile);
    }
}

double MCTSWithSoftPruning::selectionBonus(AIState& child) {
    // The kept score spares a network pass on later comparisons, but does not follow training done
    // afterwards. With weight 0.1, a score of 0.7 adds 0.07.
    if (!child.stateScore) {
        child.stateScore = model->evaluate(child);
    }
    return softPruneWeight * *child.stateScore;
}

} // namespace Tarrow
