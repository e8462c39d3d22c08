#include "app/scenes/BoardTemplates.h"

#include "app/scenes/KeepUpright.h"
#include "app/scenes/SharpPicture.h"
#include "app/theme/Palette.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextRenderer.h"
#include "playfield/ArrowMesh.h"
#include "playfield/Cell.h"
#include "playfield/HideManager.h"
#include "playfield/Piece.h"
#include "playfield/Sticker.h"

#include <string>

namespace {

namespace Colors = Theme::Colors;

/// Drawn in layers, from the squares up.
enum Order { Squares, Marks, Shadows, Pieces, Flags, Arrows, Labels, Stickers };

constexpr float SquareSize = 0.92f;
constexpr float PieceSize = 0.8f;

Engine::SpriteRenderer& Picture(Engine::SceneObject& object, const std::string& name, float size, Order order) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.SortingOrder = order;
    auto& sharp = object.AddComponent<SharpPicture>();
    sharp.Picture = "Art/" + name + ".svg";
    sharp.Size = size;
    return renderer;
}

Engine::Color Mix(Engine::Color from, Engine::Color to, float share) {
    return {from.R + (to.R - from.R) * share, from.G + (to.G - from.G) * share, from.B + (to.B - from.B) * share, 1};
}

/// A coloured edge, and a flag that stays upright in the top left corner as the player sees it, drawn over a piece on
/// the square so that the square is still known for what it is.
Engine::SceneObject& FinishMark(Engine::SceneObject& square) {
    Engine::SceneObject& mark = square.AddChild("finish");
    Picture(mark, "square-finish", SquareSize, Marks);
    Engine::SceneObject& upright = mark.AddChild("upright");
    upright.AddComponent<KeepUpright>();
    Engine::SceneObject& flag = upright.AddChild("flag");
    flag.Transform.LocalPosition = {-0.2f, 0.17f, 0};
    Picture(flag, "flag", 0.5f, Flags);
    return mark;
}

void Plain(Engine::SceneObject& square, Engine::Color finish0, Engine::Color finish1) {
    auto& cell = square.AddComponent<Cell>();
    cell.Renderer = Picture(square, "square", SquareSize, Squares);
    cell.ColorNormal = Colors::Square;
    cell.ColorFinish0 = Mix(Colors::Square, finish0, 0.25f);
    cell.ColorFinish1 = Mix(Colors::Square, finish1, 0.25f);
    cell.FinishMark = FinishMark(square);
    cell.MarkColorFinish0 = finish0;
    cell.MarkColorFinish1 = finish1;
    Engine::SceneObject& marked = square.AddChild("marked");
    Picture(marked, "square", SquareSize, Marks).Color = Theme::Hex(0xA3ACC9, 0.45f);
    marked.SetActive(false);
    cell.Marked = marked;
    // The debug overlays' figures, such as the goal distances or the bots' scores.
    Engine::SceneObject& label = square.AddChild("text");
    label.AddComponent<KeepUpright>();
    auto& text = label.AddComponent<Engine::TextRenderer>();
    text.SortingOrder = Labels;
    text.Style = {.Size = 11, .Color = Colors::Text, .Weight = Engine::FontWeight::Bold};
    label.SetActive(false);
    cell.Text = label;
}

} // namespace

Engine::Template BoardTemplates::Square(Engine::Color finish0, Engine::Color finish1) {
    return {"square", [finish0, finish1](Engine::SceneObject& square) { Plain(square, finish0, finish1); }};
}

/// A dark square with a light cross, which the tutorial names. The picture carries its own colours: a tint would darken
/// the cross along with the square.
Engine::Template BoardTemplates::Blocker() {
    return {"blocker", [](Engine::SceneObject& square) {
                constexpr Engine::Color AsDrawn{1, 1, 1, 1};
                auto& cell = square.AddComponent<Cell>();
                cell.Renderer = Picture(square, "square-blocker", SquareSize, Squares);
                cell.ColorNormal = AsDrawn;
                cell.ColorFinish0 = AsDrawn;
                cell.ColorFinish1 = AsDrawn;
            }};
}

Engine::Template BoardTemplates::Piece(Engine::Color player0, Engine::Color player1) {
    return {"piece", [player0, player1](Engine::SceneObject& piece) {
                auto& view = piece.AddComponent<::Piece>();
                view.ColorPlayer0 = player0;
                view.ColorPlayer1 = player1;
                view.PreviewSmoothTime = 0.05f;
                // Names the piece's side, so that the tutorial can hide one side's pieces.
                piece.AddComponent<HideManagerItem>();
                Engine::SceneObject& shadow = piece.AddChild("shadow");
                shadow.Transform.LocalPosition = {0.04f, -0.06f, 0};
                Picture(shadow, "shadow", PieceSize, Shadows);
                shadow.SetActive(false);
                // The body turns upright on its own, so that its lit side stays at the top.
                Engine::SceneObject& body = piece.AddChild("body");
                body.AddComponent<KeepUpright>();
                view.Renderer = Picture(body, "piece", PieceSize, Pieces);
            }};
}

Engine::Template BoardTemplates::Arrow() {
    return {"arrow", [](Engine::SceneObject& arrow) {
                arrow.AddComponent<Engine::MeshFilter>();
                auto& renderer = arrow.AddComponent<Engine::MeshRenderer>();
                renderer.Material.Color = Colors::QuietText;
                renderer.SortingOrder = Arrows;
                auto& mesh = arrow.AddComponent<ArrowMesh>();
                mesh.From = arrow.AddChild("from");
                mesh.To = arrow.AddChild("to");
                mesh.Width = 0.16f;
                mesh.HeadWidth = 0.44f;
                mesh.HeadHeight = 0.34f;
            }};
}

Engine::Template BoardTemplates::ShownSticker() {
    return {"sticker", [](Engine::SceneObject& sticker) {
                sticker.AddComponent<Engine::SpriteRenderer>().SortingOrder = Stickers;
                sticker.AddComponent<Sticker>().Duration = 3;
            }};
}
