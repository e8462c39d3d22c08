/*
 * Checks what is laid over the board: arrows drawn from a pool, the sticker picker, and stickers
 * that pop up for a while. Arrows and shown stickers are driven by messages alone, so a manager
 * must have had its first frame before anything is broadcast to it. The picker is called directly
 * through `Select` and read back from the popup's buttons and the confirm picture.
 */
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "kit/QxMessenger.h"
#include "playfield/ArrowManager.h"
#include "playfield/Sticker.h"
#include "playfield/StickerManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using testing::Each;
using testing::Pointwise;

namespace {

const Engine::Template Arrow{"arrow", [](Engine::SceneObject& arrow) {
                                 arrow.AddComponent<Engine::MeshFilter>();
                                 arrow.AddComponent<Engine::MeshRenderer>();
                                 auto& mesh = arrow.AddComponent<ArrowMesh>();
                                 mesh.From = arrow.AddChild("from");
                                 mesh.To = arrow.AddChild("to");
                                 mesh.Width = 0.2f;
                                 mesh.HeadWidth = 0.6f;
                                 mesh.HeadHeight = 0.5f;
                             }};

class Overlays : public EngineTest {
protected:
    // Prefix and prefab are set before the frame. After it the pool is filled from the prefab, and
    // the manager hears the prefix followed by ".show" or ".hide".
    Engine::Ref<ArrowManager> Arrows() {
        const Engine::Ref<ArrowManager> manager = Spawn<ArrowManager>();
        manager->MessagePrefix = "arrow.static";
        manager->Prefab = Arrow;
        Frame();
        return manager;
    }

    static std::vector<bool> Shown(const ArrowManager& manager) {
        std::vector<bool> shown;
        for (const auto& arrow : manager.arrows) {
            shown.push_back(arrow->IsShown());
        }
        return shown;
    }
};

} // namespace

TEST_F(Overlays, ShowsOneArrowOfThePoolAndIgnoresAnIndexOutsideIt) {
    const Engine::Ref<ArrowManager> manager = Arrows();
    ASSERT_THAT(manager->arrows, testing::SizeIs(10));
    // Ten arrows have the indices 0 to 9, so -1 and 10 lie just outside either end. They come
    // after the valid 3 to show that a bad index also leaves the arrow already shown alone.
    for (const int idx : {3, -1, 10}) {
        QxMessenger::Broadcast<ArrowManager::Info>("arrow.static.show", ArrowManager::Info(idx, {0, 0, 0}, {0, 2, 0}));
    }
    std::vector<bool> expected(10, false);
    expected[3] = true;
    EXPECT_EQ(Shown(*manager), expected);

    QxMessenger::Broadcast("arrow.static.hide");
    EXPECT_THAT(Shown(*manager), Each(false));
}

TEST_F(Overlays, AnArrowMapsItsTipAndShaftOntoTheTextureAndKeepsItsLastColour) {
    const Engine::Ref<ArrowManager> manager = Arrows();
    const Engine::Color green{0, 1, 0, 1};
    QxMessenger::Broadcast<ArrowManager::Info>("arrow.static.show", ArrowManager::Info(0, {0, 0, 0}, {0, 2, 0}, green));
    // No colour is given this time, so the arrow has to keep the green of the first message.
    QxMessenger::Broadcast<ArrowManager::Info>("arrow.static.show", ArrowManager::Info(0, {0, 0, 0}, {0, 2, 0}));
    const ArrowMesh& arrow = *manager->arrows[0];
    EXPECT_EQ(arrow.Object().GetComponent<Engine::MeshRenderer>()->Material.Color, green);

    const Engine::Mesh& mesh = arrow.Object().GetComponent<Engine::MeshFilter>()->Mesh;
    ASSERT_EQ(mesh.Vertices.size(), 9u);
    // The texture's rows count from the top: v = 0.75 up the arrow is row 0.25.
    const float uL = 0.5f - 1.0f / 6;
    // The shaft is 0.2 wide against a head of 0.6, so it covers the middle third of the texture:
    // 1/6 to either side of 0.5, from about 0.333 to 0.667.
    const float uR = 0.5f + 1.0f / 6;
    // The first three corners are the head, tip first, and the other six are the two triangles of
    // the shaft. The arrow is 2 long with a head of 0.5, so the head takes the top quarter of the
    // texture (rows 0 to 0.25) and the shaft the rest down to 1.
    const std::vector<Engine::Vec2> uv = {{0.5f, 0}, {0, 0.25f},  {1, 0.25f}, {uR, 0.25f}, {uL, 0.25f},
                                          {uR, 1},   {uL, 0.25f}, {uL, 1},    {uR, 1}};
    for (std::size_t i = 0; i < uv.size(); ++i) {
        EXPECT_NEAR(mesh.Uv[i].x, uv[i].x, 1e-5f) << i;
        EXPECT_NEAR(mesh.Uv[i].y, uv[i].y, 1e-5f) << i;
    }
    // The tip lies exactly on the target point, so the head is part of the arrow's length and does
    // not stick out beyond it.
    EXPECT_EQ(mesh.Vertices[0], Engine::Vec3(0, 2, 0));
}

TEST_F(Overlays, PickingAStickerTwiceDropsItAndTheConfirmButtonShowsThePick) {
    Engine::SceneObject& popup = Engine::Scene::Create("popup");
    // A sticker's button is found by its name with "sticker-" in front, so "wp" belongs to the
    // child "sticker-wp".
    for (const char* name : {"sticker-gg", "sticker-wp"}) {
        popup.AddChild(name).AddComponent<Engine::Button>();
    }
    const Engine::Ref<StickerManager> stickers = Spawn<StickerManager>();
    stickers->StickersPopup = popup;
    stickers->ConfirmButtonImage = Engine::Scene::Create("confirm").AddComponent<Engine::Picture>();
    // Each sprite carries its sticker's name, which lets the test read from the confirm picture
    // which one is shown.
    for (const char* name : StickerManager::Names) {
        stickers->stickerMap[name] = Engine::Sprite{.Name = name};
    }
    Frame();
    const auto highlighted = [&](const char* child) {
        // A picked sticker is marked by turning its button's normal colour yellow, and dropping or
        // changing the pick has to take that away again.
        return popup.FindChild(child)->GetComponent<Engine::Button>()->Normal == Engine::Color{1, 1, 0, 1};
    };

    stickers->Select("gg");
    stickers->Select("wp");
    EXPECT_EQ(stickers->SelectedSticker, "wp");
    EXPECT_TRUE(highlighted("sticker-wp"));
    EXPECT_FALSE(highlighted("sticker-gg"));
    EXPECT_EQ(stickers->ConfirmButtonImage->Sprite.Name, "wp");

    // Picking the current sticker again drops it. The pick then becomes the name "none" and not an
    // empty string, and the confirm picture follows.
    stickers->Select("wp");
    EXPECT_EQ(stickers->SelectedSticker, "none");
    EXPECT_FALSE(highlighted("sticker-wp"));
    EXPECT_EQ(stickers->ConfirmButtonImage->Sprite.Name, "none");
}

TEST_F(Overlays, AShownStickerTurnsUpAfterAMomentNearTheBoardAndGoesAgain) {
    const Engine::Ref<StickerManager> stickers = Spawn<StickerManager>();
    stickers->PrefSticker = {"sticker", [](Engine::SceneObject& sticker) {
                                 sticker.AddComponent<Engine::SpriteRenderer>();
                                 sticker.AddComponent<Sticker>().Duration = 3;
                             }};
    stickers->stickerMap["gg"] = Engine::Sprite{.Name = "gg"};
    Frame();
    QxMessenger::Broadcast<std::string>("ui.stickers.show", "gg");
    // There is no sprite for this name, so it must be passed over. That is why exactly one child
    // is expected later and not two.
    QxMessenger::Broadcast<std::string>("ui.stickers.show", "from-a-newer-client");
    // Nothing is there after 1.4 seconds, but the sticker is by 1.6, so the wait before it appears
    // ends between the two.
    Frame(1.4);
    EXPECT_EQ(stickers->Object().ChildCount(), 0);
    Frame(0.2);
    ASSERT_EQ(stickers->Object().ChildCount(), 1);
    const Engine::SceneObject& shown = stickers->Object().Child(0);
    EXPECT_EQ(shown.GetComponent<Engine::SpriteRenderer>()->Sprite.Name, "gg");
    // Only a range is checked, as the sticker may turn up anywhere within 2 to either side and 1
    // up or down.
    EXPECT_LE(std::abs(shown.Transform.LocalPosition.x), 2);
    EXPECT_LE(std::abs(shown.Transform.LocalPosition.y), 1);
    // Four frames of 1.6 add up to 6.4 seconds, well past the sticker's duration of 3.
    Frames(4, 1.6);
    EXPECT_EQ(stickers->Object().ChildCount(), 0);
}
