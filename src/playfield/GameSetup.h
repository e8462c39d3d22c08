#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "playfield/GameLoop.h"
#include "rules/GameState.h"
#include "rules/SOFields.h"

#include <optional>
#include <string>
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
    /// As `Setup`, unless the board shows the open match as it is stored still: then the board stays as it is, with
    /// the turns made on it and not yet confirmed. The tutorial's steps are always set up afresh.
    void Refresh();

    static VornCore::GameState LoadPlayfield(std::string_view name, std::string_view text, int additionalDead0,
                                             int additionalDead1);

private:
    void Start() override;
    /// What the board is set up from: the match, its stored state and whose turn it is. None for a board that is not
    /// kept.
    static std::optional<std::string> OpenMatch();
    void StartFromData();
    void StartFromScratch();

    std::optional<std::string> shown;
};
