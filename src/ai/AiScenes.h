#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>
#include <string_view>

/// What the AI's developer scenes take from the board and the theme, which the program hands in.
struct AiSceneParts {
    /// Builds the game into the scene: its screens, the play screen's board and the tutorial's runner.
    std::function<void()> Game;
    std::function<Engine::Canvas&(std::string)> Canvas;
    std::function<Engine::Label&(Engine::SceneObject&, std::string_view)> Text;
};

/// "ai-test": the soft-pruning search plays the random agent on the game's play screen, with its progress above.
void BuildAiTestScene(const AiSceneParts& parts);

/// "ai-train": trains a value network for the game and shows the episode log.
void BuildAiTrainScene(const AiSceneParts& parts);
