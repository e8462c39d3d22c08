#include "ai/AiScenes.h"

#include "ai/AiTest.h"
#include "ai/AiTrain.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxMessenger.h"
#include "playfield/ArrowManager.h"
#include "playfield/GameLoop.h"

namespace {

/// The text at the top of the screen, over the board.
Engine::Label& TopText(const AiSceneParts& parts, const std::string& name) {
    Engine::Canvas& canvas = parts.Canvas(name);
    Engine::Label& label = parts.Text(canvas.Object(), "");
    auto rect = label.Object().GetComponent<Engine::RectTransform>();
    if (rect) {
        rect->AnchorMin = {0.5f, 1.0f};
        rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0, -24};
    }
    return label;
}

/// Puts the position on the board, seat 0 at the bottom, and marks the moves. Nobody may drag a piece.
void ShowOnBoard(const VornCore::GameState& state, const std::vector<VornCore::Turn>& moves) {
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    if (!loop) {
        return;
    }
    loop->SetLocalPlayers({state.players[0]});
    loop->SetGameState(state, {}, state, std::nullopt, false, 0, true);
    loop->isDraggingPossible = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const VornCore::Turn& move = moves[i];
        QxMessenger::Broadcast<ArrowManager::Info>(
            "arrow.static.show",
            ArrowManager::Info(static_cast<int>(i), loop->ToWorld(move.pos), loop->ToWorld(move.pos + move.dir)));
    }
}

} // namespace

void BuildAiTestScene(const AiSceneParts& parts) {
    Engine::SceneObject& play = Engine::Scene::Create("ai-test");
    parts.Board(play);
    auto& test = play.AddComponent<AiTest>();
    test.TextProgress = TopText(parts, "ai-test-interface");
    test.Fields = SOFields::Load();
    test.Show = ShowOnBoard;
}

void BuildAiTrainScene(const AiSceneParts& parts) {
    Engine::SceneObject& root = Engine::Scene::Create("ai-train");
    auto& train = root.AddComponent<AiTrain>();
    Engine::Label& log = TopText(parts, "ai-train-interface");
    log.Text = "Training starts in a moment";
    train.TextLog = log;
    train.Fields = SOFields::Load();
}
