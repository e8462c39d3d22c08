/*
 * Lays out a fixed picture for checking the drawing by eye: a camera with a frame of debug lines,
 * a three by three board with a flag and pieces, and a row of shapes above and of scaled pieces
 * below. `BuildGraphicsScene` places everything by hand through `Square`, `Picture` and `Hexagon`,
 * which each create a scene object and attach what draws it.
 */
#include "app/game/GraphicsScene.h"

#include "app/scenes/SharpPicture.h"
#include "app/theme/Palette.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace {

using Engine::Color;
using Engine::Vec3;
namespace Colors = Theme::Colors;

/// A frame around the board.
class BoardFrame : public Engine::Component, public Engine::DebugLineSource {
public:
    void DrawDebugLines(std::vector<Engine::DebugLine>& drawn) override {
        const Vec3 corners[4] = {{-1.6f, -1.6f, 0}, {1.6f, -1.6f, 0}, {1.6f, 1.6f, 0}, {-1.6f, 1.6f, 0}};
        // Each corner is joined to the next, and the remainder brings the last one, 3, back to
        // corner 0, which closes the frame. The lines are appended, so what `drawn` already holds
        // stays.
        for (int i = 0; i < 4; ++i) {
            drawn.push_back({.From = corners[i], .To = corners[(i + 1) % 4], .Tint = Colors::QuietText});
        }
    }
};

// Returns the renderer so that the caller can still adjust it, as the turned square does with its
// sorting order.
Engine::SpriteRenderer& Square(Vec3 position, Color color, float turn = 0) {
    Engine::SceneObject& square = Engine::Scene::Create("square");
    square.Transform.LocalPosition = position;
    square.Transform.LocalScale = {0.9f, 0.9f, 1};
    square.Transform.LocalRotation = Engine::AngleAxis(turn, Engine::Forward);
    auto& renderer = square.AddComponent<Engine::SpriteRenderer>();
    renderer.Sprite.PixelsPerUnit = 1;
    renderer.Color = color;
    return renderer;
}

// `name` serves twice, as the object's name and as the file's: "flag" shows "Art/flag.svg".
void Picture(const std::string& name, Vec3 position, Color color, float size, int order) {
    Engine::SceneObject& picture = Engine::Scene::Create(name);
    picture.Transform.LocalPosition = position;
    auto& renderer = picture.AddComponent<Engine::SpriteRenderer>();
    renderer.Color = color;
    renderer.SortingOrder = order;
    auto& sharp = picture.AddComponent<SharpPicture>();
    sharp.Picture = "Art/" + name + ".svg";
    sharp.Size = size;
}

void Hexagon(Vec3 position, Color color) {
    Engine::SceneObject& hexagon = Engine::Scene::Create("hexagon");
    hexagon.Transform.LocalPosition = position;
    Engine::Mesh& mesh = hexagon.AddComponent<Engine::MeshFilter>().Mesh;
    // Vertex 0 is the centre, and the six corners follow as 1 to 6, so corner `i` has the index `i
    // + 1`.
    mesh.Vertices.push_back({0, 0, 0});
    for (std::uint32_t i = 0; i < 6; ++i) {
        // The offset of 30 degrees puts corners straight above and below the centre; the first
        // lies at about (0.39, 0.225).
        const float angle = glm::radians(60.0f * static_cast<float>(i) + 30);
        mesh.Vertices.push_back({0.45f * std::cos(angle), 0.45f * std::sin(angle), 0});
        // A fan of triangles round the centre: the first is 0, 1, 2, and for the last, `i` = 5,
        // the remainder leads back to corner 1, giving 0, 6, 1.
        mesh.Triangles.insert(mesh.Triangles.end(), {0, i + 1, (i + 1) % 6 + 1});
    }
    hexagon.AddComponent<Engine::MeshRenderer>().Material.Color = color;
}

} // namespace

void BuildGraphicsScene() {
    Engine::SceneObject& eye = Engine::Scene::Create("camera");
    eye.Tag = Engine::Camera::MainTag;
    eye.Transform.LocalPosition = {0, 0, -10};
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.OrthographicSize = 4;
    camera.Background = Colors::Ground;
    eye.AddComponent<BoardFrame>();

    // The centres lie one unit apart while the squares are scaled to 0.9, which leaves a gap
    // between neighbours.
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            Square({x, y, 0}, Colors::Square);
        }
    }
    Square({-1, 1, 0}, Theme::Hex(0xFFC857, 0.35f));
    Picture("flag", {-1, 1, 0}, Colors::Local, 0.8f, 1);
    Picture("piece", {0, 1, 0}, Colors::Other, 0.8f, 2);
    Picture("piece", {1, -1, 0}, Colors::Local, 0.8f, 2);
    Picture("piece", {0, 0, 0}, Colors::Local, 0.8f, 2);

    Hexagon({-1, 2.6f, 0}, Colors::Good);
    Square({1, 2.6f, 0}, Colors::Bad, 30).SortingOrder = 1;
    // The same picture at twice and at half the 0.8 used on the board, so that sharpness can be
    // compared across sizes.
    Picture("piece", {-0.5f, -2.6f, 0}, Colors::Local, 1.6f, 2);
    Picture("piece", {1.2f, -2.6f, 0}, Colors::Other, 0.4f, 2);
}
