#pragma once

#include "app/scenes/BoardScene.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "widgets/UIScreen.h"

/// The play screen's head-up display around the board: the header, the counters of both sides, the controls of a
/// turn and of the replay, the sticker picker and the result panel. The board itself is a scene of its own that
/// the screen loads while it is shown.
struct PlayScreen {
    Engine::Ref<UIScreen> Screen;
    /// The targets of these belong to the lobby, which wires them.
    Engine::Ref<Engine::Button> Back;
    Engine::Ref<Engine::Button> Chat;
    Engine::Ref<Engine::Button> Rematch;
    Engine::Ref<Engine::Button> Next;
    /// Between the back and the chat buttons, for the opponent's name and rating.
    Engine::Ref<Engine::SceneObject> OpponentHeader;
    /// Opens the menu over the play screen.
    Engine::Ref<Engine::Button> Menu;

    /// Builds the screen "Playscreen" under the canvas `parent`, with the board scene `boardScene`.
    static PlayScreen Build(Engine::SceneObject& parent, const std::string& boardScene);

    /// Where the board must stand to fill the room that the screen leaves it, for a board `squares` wide and high,
    /// as every map of the catalogue is.
    static BoardFraming Framing(int squares = 7);
};
