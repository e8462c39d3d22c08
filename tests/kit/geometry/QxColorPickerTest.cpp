/*
 * Checks a colour picker that paints a palette onto a plane and reads colours back where the
 * pointer hits it, and a component that shifts a texture to one segment of an atlas. Both are
 * configured through their fields and take those up in the first frame, so a test must change them
 * before it runs one. For the picker, the fixture's helpers inject pointer input and run a frame,
 * while the listeners record events and colours in shared lists.
 */
#include "kit/geometry/QxColorPicker.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Physics.h"
#include "kit/geometry/QxTextureVariaty.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using Engine::Color;
using Engine::Vec2;
using testing::ElementsAre;

constexpr Color Transparent{0, 0, 0, 0};

/// A camera looking along +z at a 4 x 4 quad that fills a square screen exactly.
class QxColorPickerTest : public EngineTest {
protected:
    QxColorPickerTest() {
        // An orthographic size of 2 shows 4 units of height, so 400 pixels cover the quad at 100
        // pixels a unit, and a screen position divided by 400 is a fraction of the palette.
        Engine::Screen() = {.Width = 400, .Height = 400};
        camera->OrthographicSize = 2;
        camera->Object().Transform.LocalPosition = {0, 0, -10};
        plane.AddComponent<Engine::QuadCollider>().Size = {4, 4};
        plane.AddComponent<Engine::MeshRenderer>();
        picker->planeForPicker = &plane;
        picker->cameraForRayCast = camera;
    }

    void Listen() {
        connections.push_back(picker->onMove.Connect([&](Color c) { events.push_back("move"), colours.push_back(c); }));
        connections.push_back(
            picker->onPress.Connect([&](Color c) { events.push_back("press"), colours.push_back(c); }));
        // A release carries no colour, so after one the two lists no longer have the same length.
        connections.push_back(picker->onRelease.Connect([&] { events.emplace_back("release"); }));
    }

    void Point(Vec2 screen) {
        // Moving the pointer raises nothing by itself; while the button is held, the frame run
        // here picks again at the new place.
        Engine::Input::Inject(Engine::MouseMove{screen});
        Frame();
    }

    void Press(bool isDown) {
        if (isDown) {
            Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
        } else {
            Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
        }
        Frame();
    }

    Engine::Ref<Engine::Camera> camera = Spawn<Engine::Camera>();
    Engine::SceneObject& plane = Engine::Scene::Create("Palette");
    Engine::Ref<QxColorPicker> picker = Spawn<QxColorPicker>();
    std::vector<Engine::Connection> connections;
    std::vector<std::string> events;
    std::vector<Color> colours;
};

TEST_F(QxColorPickerTest, PaintsHuesAcrossAndBrightnessUp) {
    Frame();
    ASSERT_TRUE(picker->Texture());
    EXPECT_EQ(plane.GetComponent<Engine::MeshRenderer>()->Material.Texture, picker->Texture());
    EXPECT_EQ(picker->Texture()->Width(), 128);
    // The middle row holds the pure hues; the rows are painted one pixel low.
    EXPECT_EQ(picker->PaletteAt(0, 62), (Color{1, 0, 0, 1}));
    // The painted part is 126 columns wide, so a third of the way, column 42, is pure green and
    // two thirds, column 84, is pure blue.
    EXPECT_EQ(picker->PaletteAt(42, 62), (Color{0, 1, 0, 1}));
    EXPECT_EQ(picker->PaletteAt(84, 62), (Color{0, 0, 1, 1}));
    // Row 125 is the last painted row. Red and green are equal there even in the red column, so no
    // hue is left, and the row before it is nearly black.
    EXPECT_EQ(picker->PaletteAt(0, 125).R, picker->PaletteAt(0, 125).G);
    EXPECT_LT(picker->PaletteAt(0, 124).R, 0.1f);
    // Columns 126 and 127 and row 126 lie outside the painted part and stay clear.
    EXPECT_EQ(picker->PaletteAt(126, 62), Transparent);
    EXPECT_EQ(picker->PaletteAt(127, 0), Transparent);
    EXPECT_EQ(picker->PaletteAt(0, 126), Transparent);
}

TEST_F(QxColorPickerTest, PressHoldAndRelease) {
    Listen();
    Point({200, 200});
    Press(true);
    const Color centre = picker->PaletteAt(64, 63);
    // The frame of the press raises a move first and then the press, both with the same colour.
    EXPECT_THAT(events, ElementsAre("move", "press"));
    EXPECT_THAT(colours, ElementsAre(centre, centre));
    EXPECT_EQ(picker->lastPickedColor(), centre);

    // The pointer stays where it is: holding the button is enough to raise a move in each frame.
    Frame();
    EXPECT_THAT(events, ElementsAre("move", "press", "move"));

    // Off the palette's painted part nothing is raised, but the release still is.
    Point({399, 200});
    // Pixel 399 falls in column 399 * 128 / 400 = 127, which is clear. The pick is recorded even
    // though no event is raised for it.
    EXPECT_EQ(picker->lastPickedColor(), Transparent);
    Press(false);
    EXPECT_THAT(events, ElementsAre("move", "press", "move", "release"));
}

TEST_F(QxColorPickerTest, APickAtTheFarEdgeIsClamped) {
    Listen();
    // The screen's corner is the quad's corner: a coordinate of exactly 1 down the texture.
    Point({0, 0});
    Press(true);
    EXPECT_THAT(events, ElementsAre("move", "press"));
    EXPECT_EQ(picker->lastPickedColor(), picker->PaletteAt(0, 0));
}

TEST_F(QxColorPickerTest, PressingRecordsThePickEvenWithoutListeners) {
    Point({200, 200});
    Press(true);
    EXPECT_EQ(picker->lastPickedColor(), picker->PaletteAt(64, 63));
    // This place is column 32, a different hue, so an unchanged colour shows that no new pick was
    // made.
    Point({100, 200});
    // Holding picks only for move listeners.
    EXPECT_EQ(picker->lastPickedColor(), picker->PaletteAt(64, 63));
}

TEST_F(QxColorPickerTest, WithoutACameraNothingIsPicked) {
    picker->cameraForRayCast = nullptr;
    Listen();
    Point({200, 200});
    Press(true);
    EXPECT_TRUE(events.empty());
    // The last picked colour starts out clear, and a press without a camera leaves it so.
    EXPECT_EQ(picker->lastPickedColor(), Transparent);
}

TEST_F(QxColorPickerTest, APlaneWithoutAColliderTurnsPickingOff) {
    Engine::SceneObject& bare = Engine::Scene::Create("Bare");
    const Engine::Ref<Engine::MeshRenderer> renderer = bare.AddComponent<Engine::MeshRenderer>();
    // The renderer gets a texture beforehand so that its removal can be seen below.
    renderer->Material.Texture = Engine::Texture::Make(Engine::Image(1, 1));
    picker->planeForPicker = &bare;
    Frame();
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("No collider found!"));
    EXPECT_FALSE(renderer->Material.Texture);
    Listen();
    Point({200, 200});
    Press(true);
    EXPECT_TRUE(events.empty());
}

TEST_F(QxColorPickerTest, APickerWithoutAPlaneOrARendererWarns) {
    picker->planeForPicker = nullptr;
    Engine::SceneObject& bare = Engine::Scene::Create("Bare");
    // The collider is added so that the renderer is the one thing this plane lacks. The fixture's
    // own picker gives the other warning, for its missing plane.
    bare.AddComponent<Engine::QuadCollider>();
    Spawn<QxColorPicker>()->planeForPicker = &bare;
    Frame();
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre("No transform applied!", "No renderer found!"));
}

class QxTextureVariatyTest : public EngineTest {};

TEST_F(QxTextureVariatyTest, OffsetsByTheSegmentAskedFor) {
    const Engine::Ref<QxTextureVariaty> atlas = Spawn<QxTextureVariaty>();
    const Engine::Ref<Engine::MeshRenderer> renderer = atlas->Object().AddComponent<Engine::MeshRenderer>();
    atlas->SegmentCountX = 4;
    atlas->SegmentCountY = 2;
    atlas->SegmentX = 2;
    Frame();
    // Segment 2 of 4 starts at 2 / 4 = 0.5 of the texture's width.
    EXPECT_EQ(renderer->Material.TextureOffset, Vec2(0.5f, 0));

    atlas->SetSegment(5, 1);
    // The stored segment is the remainder, 5 % 4 = 1, but the offset comes from the number asked
    // for, 5 / 4 = 1.25. Code that reads the segment back cannot recover the offset from it.
    EXPECT_EQ(atlas->SegmentX, 1);
    EXPECT_EQ(atlas->SegmentY, 1);
    EXPECT_EQ(renderer->Material.TextureOffset, Vec2(1.25f, 0.5f));
    atlas->SetSegment(-1, 0);
    // The remainder keeps its sign, so -1 is stored as -1 and not as 3.
    EXPECT_EQ(atlas->SegmentX, -1);
    EXPECT_EQ(renderer->Material.TextureOffset, Vec2(-0.25f, 0));

    // With a count of zero there is no segment to work out, so the call leaves the stored one
    // alone; otherwise it would become 3.
    atlas->SegmentCountY = 0;
    atlas->SetSegment(3, 3);
    EXPECT_EQ(atlas->SegmentX, -1);
}

} // namespace
