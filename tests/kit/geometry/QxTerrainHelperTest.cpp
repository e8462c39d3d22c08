/*
 * Checks helpers that read a terrain's painted layers, either from a world position or from a
 * block of weights already read. A world position is mapped to a cell of the weight map, the
 * layers' weights there are compared, and the answer is a strength or the name of the strongest
 * texture. Further helpers compute the tile offsets of adjoining terrains and edit the tiling of
 * the layers that use a given texture.
 */
#include "kit/geometry/QxTerrainHelper.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using Engine::Vec2;
using Engine::Vec3;

// The terrain measures 10 by 20 and its weight map 4 by 8, so a cell is 2.5 units square. Its
// origin is moved to (100, 0, 200), which catches a lookup that forgets to subtract it.
class QxTerrainHelperTest : public EngineTest {
protected:
    QxTerrainHelperTest() {
        data->Size = {10, 5, 20};
        data->SetLayers({grass, rock});
        terrain->Data = data;
        terrain->Object().Transform.LocalPosition = {100, 0, 200};
        // Cell (1, 3) is mostly rock.
        data->SetAlpha(1, 3, 0, 0.25f);
        data->SetAlpha(1, 3, 1, 0.75f);
        data->SetAlpha(0, 0, 0, 1);
    }

    // Declaration order matters: the layers below are built from these textures, and the
    // constructor body then uses the layers.
    Engine::TexturePtr grassTexture = Engine::Texture::Make(Engine::Image(1, 1), "grass");
    Engine::TexturePtr rockTexture = Engine::Texture::Make(Engine::Image(1, 1), "rock");
    std::shared_ptr<Engine::TerrainLayer> grass =
        std::make_shared<Engine::TerrainLayer>(grassTexture, Vec2(2), Vec2(0));
    std::shared_ptr<Engine::TerrainLayer> rock = std::make_shared<Engine::TerrainLayer>(rockTexture, Vec2(3), Vec2(1));
    std::shared_ptr<Engine::TerrainData> data = std::make_shared<Engine::TerrainData>(4, 8);
    Engine::Ref<Engine::Terrain> terrain = Spawn<Engine::Terrain>();
};

TEST_F(QxTerrainHelperTest, StrengthsAtWorldPositions) {
    using namespace QxTerrainHelper;
    EXPECT_THAT(GetTerrainSplatNames(*data), testing::ElementsAre("grass", "rock"));
    // Cell (1, 3) spans x 102.5 .. 105 and z 207.5 .. 210.
    EXPECT_FLOAT_EQ(GetValueOfTerrainSplatName(*terrain, {103, 50, 208}, "rock"), 0.75f);
    EXPECT_FLOAT_EQ(GetTerrainTextureStrengthAt(*terrain, {103, 0, 208}, "grass"), 0.25f);
    EXPECT_EQ(GetTerrainMainTextureAt(*terrain, {103, 0, 208}), "rock");
    // The lower corner still belongs to the terrain.
    EXPECT_EQ(GetTerrainMainTextureAt(*terrain, {100, 0, 200}), "grass");
    // The callback replaces the strengths used for the comparison: grass scores 1 against 0.75 for
    // rock and wins, although its weight is only 0.25.
    EXPECT_EQ(
        GetTerrainMainTextureAt(*terrain, {103, 0, 208},
                                [&](const Engine::TexturePtr& tex, float s) { return tex == grassTexture ? 1 : s; }),
        "grass");
    // An unknown name has strength zero and is not an error.
    EXPECT_FLOAT_EQ(GetValueOfTerrainSplatName(*terrain, {103, 0, 208}, "sand"), 0);

    // 110 and 220 lie exactly on the far edges, so those are exclusive; 99.9 falls just short of
    // the near one.
    for (const Vec3 outside : {Vec3(110, 0, 205), Vec3(99.9f, 0, 205), Vec3(105, 0, 220)}) {
        // This lookup answers zero outside the terrain, where the two below throw.
        EXPECT_FLOAT_EQ(GetValueOfTerrainSplatName(*terrain, outside, "rock"), 0);
        EXPECT_THROW(
            {
                try {
                    GetTerrainTextureStrengthAt(*terrain, outside, "rock");
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "out of terrain area");
                    // Thrown on so that the surrounding check still sees the exception once its
                    // message has been compared.
                    throw;
                }
            },
            std::runtime_error);
        EXPECT_THROW(GetTerrainMainTextureAt(*terrain, outside), std::runtime_error);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A coordinate that is not a number raises even in the lookup that tolerates positions
    // outside.
    EXPECT_THROW(GetValueOfTerrainSplatName(*terrain, {nan, 0, 205}, "rock"), Engine::ArgumentError);
}

TEST_F(QxTerrainHelperTest, TheFirstLayerWinsTies) {
    using namespace QxTerrainHelper;
    Engine::AlphaBlock block(1, 1, 2);
    EXPECT_EQ(GetMaxTerrainSplatName(*data, 0, 0, block), "grass");
    block.At(0, 0, 0) = 0.5f;
    block.At(0, 0, 1) = 0.5f;
    EXPECT_EQ(GetMaxTerrainSplatName(*data, 0, 0, block), "grass");
    // With every score at -1 the first layer must still win, so the search cannot start from a
    // best score of zero.
    EXPECT_EQ(GetMaxTerrainSplatName(*data, 0, 0, block, [](const Engine::TexturePtr&, float) { return -1.0f; }),
              "grass");
    EXPECT_FLOAT_EQ(GetTerrainSplatStrength(*data, 0, 0, block, rockTexture), 0.5f);
}

TEST_F(QxTerrainHelperTest, MissingLayersAndBadIndexesRaise) {
    using namespace QxTerrainHelper;
    const Engine::AlphaBlock block(1, 1, 2);
    // The block holds a single cell, so column 1 does not exist.
    EXPECT_THROW(GetTerrainSplatStrength(*data, 1, 0, block, "rock"), Engine::IndexOutOfRangeError);
    // Two columns from column 3 would run past a map four columns wide.
    EXPECT_THROW(data->ReadAlphaBlock(3, 7, 2, 1), Engine::IndexOutOfRangeError);

    data->SetLayers({grass, nullptr});
    EXPECT_THROW(GetTerrainSplatNames(*data), Engine::ArgumentError);
    EXPECT_THROW(GetTerrainSplatStrength(*data, 0, 0, block, "rock"), Engine::ArgumentError);
    // Without layers there is no strongest one to name, which raises instead of giving an empty
    // name.
    data->SetLayers({});
    EXPECT_THROW(GetTerrainMainTextureAt(*terrain, {100, 0, 200}), Engine::ArgumentError);
}

TEST_F(QxTerrainHelperTest, TilingOfLayers) {
    using namespace QxTerrainHelper;
    struct Case {
        float S, T, O, Negative, Positive;
    };
    for (const Case c : {Case{10, 3, 0, 1, 1}, Case{10, 4, 1, 3, 3}, Case{10, 5, 2, 2, 2}}) {
        EXPECT_FLOAT_EQ(CalculateTextureOffsetNextDoorNegative(c.S, c.T, c.O), c.Negative);
        // The expected value is the remainder of S + O divided by T: 11 by 4 leaves 3, 12 by 5
        // leaves 2.
        EXPECT_FLOAT_EQ(CalculateTextureOffsetNextDoorPositive(c.S, c.T, c.O), c.Positive);
    }
    // Left and right change x alone: y stays 7 although the tile is only 4 high. Top and bottom
    // likewise leave x at 5.
    EXPECT_EQ(CalculateTextureOffsetNextDoorLeft({10, 10}, {3, 4}, {0, 7}), Vec2(1, 7));
    EXPECT_EQ(CalculateTextureOffsetNextDoorRight({10, 10}, {3, 4}, {0, 7}), Vec2(1, 7));
    EXPECT_EQ(CalculateTextureOffsetNextDoorTop({10, 10}, {3, 4}, {5, 1}), Vec2(5, 3));
    EXPECT_EQ(CalculateTextureOffsetNextDoorBottom({10, 10}, {3, 4}, {5, 1}), Vec2(5, 3));

    const auto rockAgain = std::make_shared<Engine::TerrainLayer>(rockTexture, Vec2(7), Vec2(8));
    // Two layers share one texture and a null entry sits between them. The tiling helpers skip the
    // null, whereas listing the names raises on it.
    data->SetLayers({grass, nullptr, rock, rockAgain});
    // When several layers share the texture, the last one answers: 7 rather than 3.
    EXPECT_EQ(GetSplatTextureSizeAndOffset(*data, rockTexture).a, Vec2(7));
    EXPECT_EQ(GetSplatTextureSizeAndOffset(*data, Engine::Texture::Make(Engine::Image(1, 1))).b, Vec2(0));
    EXPECT_TRUE(HasTerrainSplatTexture(*data, grassTexture));

    int refreshes = 0;
    const Engine::Connection heard = data->LayersRefreshed.Connect([&] { ++refreshes; });
    // Writes to both rock layers, leaves grass alone and announces the change once for the whole
    // call.
    SetSplatTextureSizeAndOffset(*data, rockTexture, {9, 9}, {1, 2});
    EXPECT_EQ(rock->TileSize, Vec2(9));
    EXPECT_EQ(rockAgain->TileOffset, Vec2(1, 2));
    EXPECT_EQ(grass->TileSize, Vec2(2));
    EXPECT_EQ(refreshes, 1);
}

} // namespace
