/*
 * Builds the board's world: a camera fitted to the playfield, a GameSetup that holds the playfield
 * as a template, two arrow managers and, if asked for, a sticker manager. The template only
 * describes the GameLoop and its prefabs; nothing of it exists until its function runs. The caller
 * chooses the parent and the framing, so the same builder serves the play screen and the
 * developer's scene.
 */
#include "app/scenes/BoardScene.h"

#include "app/scenes/BoardTemplates.h"
#include "app/theme/Palette.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Gizmos.h"
#include "playfield/ArrowManager.h"
#include "playfield/CameraRotation.h"
#include "playfield/FitPlayfieldIntoScreen.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/StickerManager.h"

namespace {

namespace Colors = Theme::Colors;

Engine::Template Playfield() {
    return {"playfield", [](Engine::SceneObject& playfield) {
                auto& loop = playfield.AddComponent<GameLoop>();
                loop.PrefabCellBlocker = BoardTemplates::Blocker();
                // The local side is amber, whichever seat it holds.
                loop.PrefabCell0Local = BoardTemplates::Square(Colors::Local, Colors::Other);
                loop.PrefabPiece0Local = BoardTemplates::Piece(Colors::Local, Colors::Other);
                // The colours swap places and the seats do not: the first argument is still side
                // 0's. With the local player in seat 1, side 0 gets Other and side 1 gets Local.
                loop.PrefabCell1Local = BoardTemplates::Square(Colors::Other, Colors::Local);
                loop.PrefabPiece1Local = BoardTemplates::Piece(Colors::Other, Colors::Local);
                loop.ColorAiBest = Colors::Good;
                loop.ColorAiSecond = Colors::QuietText;
                loop.DragPreviewRadius = 0.35f;
                loop.DragPreviewRadiusBlocked = 0.12f;
                loop.ChainPreviewRadius = 0.1f;
                loop.MoveToTargetDuration = 0.04f;
                loop.ReplayDuration = 0.3f;
                loop.ReplayTurnDuration = 1;
            }};
}

// The prefix is both the child's name and the manager's MessagePrefix, which tells the two
// managers apart.
void Arrows(Engine::SceneObject& parent, const char* prefix) {
    auto& arrows = parent.AddChild(prefix).AddComponent<ArrowManager>();
    arrows.MessagePrefix = prefix;
    arrows.Prefab = BoardTemplates::Arrow();
}

} // namespace

void BuildBoard(Engine::SceneObject& parent, const BoardFraming& framing, bool hasStickers) {
    // The scene for the play screen looks this child up by the name "camera" to clear its
    // background, so the name must stay.
    Engine::SceneObject& eye = parent.AddChild("camera");
    eye.Tag = Engine::Camera::MainTag;
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.Background = Colors::Ground;
    // Outlines drawn for the developer: shown only in the developer's mode.
    eye.AddComponent<Engine::GizmoLines>();
    eye.AddComponent<CameraRotation>();
    auto& fit = eye.AddComponent<FitPlayfieldIntoScreen>();
    fit.BorderX = framing.BorderX;
    fit.BorderY = framing.BorderY;
    // Raise counts upwards for the board, and the offset has the opposite sign: 1.5 becomes -1.5.
    fit.OffsetY = -framing.Raise;

    Engine::SceneObject& board = parent.AddChild("board");
    auto& setup = board.AddComponent<GameSetup>();
    setup.Fields = SOFields::Load();
    setup.Prefab = Playfield();
    Arrows(board, "arrow.static");
    Arrows(board, "arrow.moving");
    if (!hasStickers) {
        return;
    }
    auto& stickers = board.AddChild("stickers").AddComponent<StickerManager>();
    stickers.PrefSticker = BoardTemplates::ShownSticker();
}

void BuildBoardScene() {
    BuildBoard(Engine::Scene::Create("play"));
}
