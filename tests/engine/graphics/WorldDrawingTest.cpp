/*
 * Renders small scenes and compares the resulting vertices, colours and indices with values worked
 * out in pixels. The fixture sets up a screen and camera for which a world unit is 100 pixels; the
 * tests add sprites, a mesh or debug lines and read the draw list. The helpers Positions and
 * ColourRuns render afresh on every call, so they show the scene as it is at that moment. With the
 * fixture's camera no background quad is drawn, so vertices belong to what the test added.
 */
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPass.h"
#include "engine/graphics/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

#include <vector>

using namespace Engine;
using testing::ElementsAre;

namespace {

/// On a 400 by 200 screen, a camera ten units back that shows two units of height: a unit is 100 pixels, and the
/// world's origin is at the middle of the screen.
class WorldDrawing : public EngineTest {
protected:
    WorldDrawing() {
        Screen() = {.Width = 400, .Height = 200};
        camera = Spawn<Camera>();
        // This is half the visible height: two units cover the 200 pixels of the screen.
        camera->OrthographicSize = 1;
        camera->Object().Transform.LocalPosition = {0, 0, -10};
    }

    /// A sprite of one unit square.
    static Ref<SpriteRenderer> AddSprite(Vec3 position, Color color = Colors::White, int order = 0) {
        const Ref<SpriteRenderer> sprite = Spawn<SpriteRenderer>();
        sprite->Sprite.Texture = Texture::Make(Image(100, 100));
        sprite->Color = color;
        sprite->SortingOrder = order;
        sprite->Object().Transform.LocalPosition = position;
        return sprite;
    }

    static std::vector<Vec2> Positions() {
        std::vector<Vec2> positions;
        for (const DrawVertex& vertex : Graphics::Render().Vertices()) {
            positions.push_back(vertex.Position);
        }
        return positions;
    }

    /// The colour of each vertex, one entry for each run of equal ones.
    static std::vector<std::uint32_t> ColourRuns() {
        std::vector<std::uint32_t> runs;
        // Vertices come in drawing order, so the runs tell what was drawn before what. Two
        // neighbours of the same colour would appear as one, which is why the tests give each
        // object its own.
        for (const DrawVertex& vertex : Graphics::Render().Vertices()) {
            if (runs.empty() || runs.back() != vertex.Color) {
                runs.push_back(vertex.Color);
            }
        }
        return runs;
    }

    Ref<Camera> camera;
};

} // namespace

TEST_F(WorldDrawing, PutsASpriteWhereTheCameraSeesIt) {
    const Ref<SpriteRenderer> sprite = AddSprite({1, 0, 0}, {1, 0, 0, 0.5f});
    sprite->Sprite.Area = {.Min = {0, 50}, .Size = {100, 50}};
    // The area of 100 by 50 pixels becomes 2 by 1 units, or 200 by 100 on screen. Centred on x =
    // 1, which is pixel 300, it covers 200 to 400 across and 50 to 150 in height.
    sprite->Sprite.PixelsPerUnit = 50;

    const DrawList& list = Graphics::Render();
    ASSERT_EQ(list.Commands().size(), 1);
    EXPECT_EQ(list.Commands()[0].Texture, sprite->Sprite.Texture);
    EXPECT_THAT(Positions(), ElementsAre(IsNear(Vec2(200, 50)), IsNear(Vec2(400, 50)), IsNear(Vec2(400, 150)),
                                         IsNear(Vec2(200, 150))));
    // Texture v runs downwards while screen y runs upwards, so the lower left corner gets the
    // area's far edge, 100 / 100, and the upper right one 50 / 100.
    EXPECT_THAT(list.Vertices()[0].Uv, IsNear(Vec2(0, 1)));
    EXPECT_THAT(list.Vertices()[2].Uv, IsNear(Vec2(1, 0.5f)));
    EXPECT_EQ(list.Vertices()[0].Color, PackPremultiplied({1, 0, 0, 0.5f}));
    EXPECT_THAT(list.Indices(), ElementsAre(0, 1, 2, 0, 2, 3));
}

TEST_F(WorldDrawing, TurnsWithTheSpriteAndTheCamera) {
    const Ref<SpriteRenderer> sprite = AddSprite({1, 0, 0});
    // With the pivot in its lower left corner, the sprite turns about that corner, which stays at
    // pixel (300, 100) until the camera turns.
    sprite->Sprite.Pivot = {0, 0};
    const struct {
        float CameraTurn;
        float SpriteTurn;
        Vec2 Corners[3];
    } cases[] = {
        {0, 0, {{300, 100}, {400, 100}, {400, 200}}},
        {180, 0, {{100, 100}, {0, 100}, {0, 0}}},
        {0, 90, {{300, 100}, {300, 200}, {200, 200}}},
        {180, 90, {{100, 100}, {100, 0}, {200, 0}}},
    };
    for (const auto& [cameraTurn, spriteTurn, corners] : cases) {
        camera->Object().Transform.LocalRotation = AngleAxis(cameraTurn, Forward);
        sprite->Object().Transform.LocalRotation = AngleAxis(spriteTurn, Forward);
        const std::vector<Vec2> positions = Positions();
        ASSERT_EQ(positions.size(), 4);
        EXPECT_THAT(std::vector(positions.begin(), positions.begin() + 3),
                    ElementsAre(IsNear(corners[0]), IsNear(corners[1]), IsNear(corners[2])))
            << cameraTurn << " " << spriteTurn;
    }
}

// Green is farther from the camera than red and is drawn first. Blue is the farthest of all, yet
// its higher sorting order puts it last. The disabled sprite and the one on an inactive object
// leave no vertices.
TEST_F(WorldDrawing, DrawsBackToFrontBySortingOrderThenDistance) {
    camera->Background = Colors::Gray;
    AddSprite({0, 0, 1}, Colors::Red);
    AddSprite({0, 0, 5}, Colors::Green);
    AddSprite({0, 0, 9}, Colors::Blue, 1);
    AddSprite({0, 0, 0}, Colors::Cyan)->SetEnabled(false);
    const Ref<SpriteRenderer> hidden = AddSprite({0, 0, 0}, Colors::Magenta);
    hidden->Object().SetActive(false);

    EXPECT_THAT(ColourRuns(), ElementsAre(PackPremultiplied(Colors::Gray), PackPremultiplied(Colors::Green),
                                          PackPremultiplied(Colors::Red), PackPremultiplied(Colors::Blue)));

    camera->SetEnabled(false);
    // Without an enabled camera even the background is left out.
    EXPECT_TRUE(Graphics::Render().Vertices().empty());
}

TEST_F(WorldDrawing, DrawsMeshesAndLeavesOutWhatIsBehindTheCamera) {
    SceneObject& object = Scene::Create();
    // Of these indices the first triangle alone can be drawn. The second has a corner behind the
    // camera, the third names vertex 7 of a mesh with four, and the last two indices don't make a
    // triangle.
    object.AddComponent<MeshFilter>().Mesh = {
        .Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -20}},
        .Triangles = {0, 1, 2, 0, 1, 3, 0, 1, 7, 0, 1},
        .Uv = {{0, 1}, {1, 1}, {0, 0}},
    };
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.Material.Color = Colors::Yellow;
    renderer.Material.Texture = Texture::Make(Image(4, 4));

    // The perspective case must come last, because the check after the loop uses the projection it
    // leaves set.
    for (const bool isOrthographic : {true, false}) {
        camera->IsOrthographic = isOrthographic;
        camera->FieldOfView = 90;
        const DrawList& list = Graphics::Render();
        ASSERT_EQ(list.Commands().size(), 1);
        EXPECT_EQ(list.Commands()[0].Texture, renderer.Material.Texture);
        EXPECT_THAT(list.Indices(), ElementsAre(0, 1, 2));
        EXPECT_EQ(list.Vertices()[2].Color, PackPremultiplied(Colors::Yellow));
        // The mesh has four vertices but three texture coordinates; the missing one reads as zero.
        EXPECT_THAT(list.Vertices()[3].Uv, IsNear(Vec2(0)));
    }
    // Seen from ten units away at a right angle, one unit is a tenth of half the height.
    EXPECT_THAT(Positions()[1], IsNear(Vec2(210, 100)));
}

TEST_F(WorldDrawing, DrawsDebugLinesOverEverythingOnePixelWide) {
    struct Lines : Component, DebugLineSource {
        void DrawDebugLines(std::vector<DebugLine>& drawn) override {
            drawn.push_back({.From = {-1, 0, 0}, .To = {1, 0, 0}, .Tint = Colors::Green});
            // This line starts behind the camera and is left out whole, although its other end is
            // in view.
            drawn.push_back({.From = {0, 0, -20}, .To = {1, 0, 0}, .Tint = Colors::Blue});
        }
    };
    camera->Object().AddComponent<Lines>();
    // Even a sprite with a raised sorting order is drawn before the lines.
    AddSprite({0, 0, 0}, Colors::Red, 5);

    EXPECT_THAT(ColourRuns(), ElementsAre(PackPremultiplied(Colors::Red), PackPremultiplied(Colors::Green)));
    const std::vector<Vec2> positions = Positions();
    // The sprite's four vertices come first. The line is a quad from x 100 to 300, half a pixel to
    // each side of y = 100.
    EXPECT_THAT(std::vector(positions.begin() + 4, positions.end()),
                ElementsAre(IsNear(Vec2(100, 99.5f)), IsNear(Vec2(300, 99.5f)), IsNear(Vec2(300, 100.5f)),
                            IsNear(Vec2(100, 100.5f))));
}
