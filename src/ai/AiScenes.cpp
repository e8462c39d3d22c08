/*
 * Builds the scenes for testing and for training the AI. Each gets a component with the loaded
 * fields and a label at the top of the screen for it to write to; the test scene also sets up the
 * game through the parts it is given.
 */
#include "ai/AiScenes.h"

#include "ai/AiTest.h"
#include "ai/AiTrain.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

/// The text at the top of the screen, `below` points down from its edge, over the board.
Engine::Label& TopText(const AiSceneParts& parts, const std::string& name, float below) {
    Engine::Canvas& canvas = parts.Canvas(name);
    Engine::Label& label = parts.Text(canvas.Object(), "");
    auto rect = label.Object().GetComponent<Engine::RectTransform>();
    if (rect) {
        // Anchors and pivot share the middle of the top edge, so the label hangs down from there.
        // Upwards is positive, so 88 below the edge becomes -88.
        rect->AnchorMin = {0.5f, 1.0f};
        rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0, -below};
    }
    return label;
}

} // namespace

void BuildAiTestScene(const AiSceneParts& parts) {
    parts.Game();
    auto& test = Engine::Scene::Create("ai-test").AddComponent<AiTest>();
    // Under the play screen's header.
    test.TextProgress = TopText(parts, "ai-test-interface", 88);
    test.Fields = SOFields::Load();
}

void BuildAiTrainScene(const AiSceneParts& parts) {
    Engine::SceneObject& root = Engine::Scene::Create("ai-train");
    auto& train = root.AddComponent<AiTrain>();
    Engine::Label& log = TopText(parts, "ai-train-interface", 24);
    log.Text = "Training starts in a moment";
    train.TextLog = log;
    train.Fields = SOFields::Load();
}
