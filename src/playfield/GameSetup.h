#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "playfield/GameLoop.h"
#include "rules/GameState.h"
#include "rules/SOFields.h"

#include <string_view>

/// The play screen's start: creates the playfield from `Prefab` and gives its `GameLoop` the match in `Data`, or
/// else a game on the default map that both sides play at this device. A set-up from `Data` broadcasts "gamesetup"
/// with the `GameLoop*`.
///
/// A match that cannot be set up, at the start or on a refresh, is shown as a modal message that leads to "Main".
class GameSetup : public Engine::Component {
public:
    SOFields Fields;
    Engine::Template Prefab;
    Engine::Ref<GameLoop> gameLoop;

    /// From `Data` when it holds a match, else from scratch.
    void Setup();

    static VornCore::GameState LoadPlayfield(std::string_view name, std::string_view text, int additionalDead0,
                                             int additionalDead1);

private:
    void Start() override;
    void StartFromData();
    void StartFromScratch();
};
