/*
 * Looks up painted layer strengths on a terrain and reads or edits the tiling of its layers. The
 * world-position functions share one path: the position becomes an alpha-map cell, a block of that
 * single cell is read, and the block functions search it. Layer i of a block is taken to be entry
 * i of the terrain's layer list. The strength and name lookups go through an accessor that raises
 * an error on a broken entry, while the tiling functions skip null entries.
 */
#include "kit/geometry/QxTerrainHelper.h"

#include "engine/core/Errors.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace QxTerrainHelper {
namespace {

using Engine::Vec2;
using Engine::Vec3;

const Engine::TerrainLayer& LayerAt(const Engine::TerrainData& d, int i) {
    const auto& layers = d.Layers();
    if (i < 0 || i >= static_cast<int>(layers.size())) {
        throw Engine::IndexOutOfRangeError(fmt::format("layer {} of {}", i, layers.size()));
    }
    if (!layers[i] || !layers[i]->Texture) {
        throw Engine::ArgumentError(fmt::format("layer {} has no texture", i));
    }
    return *layers[i];
}

/// The alpha-map cell under a world position, or none outside the terrain.
std::optional<QxTuple<int, int>> CellAt(const Engine::Terrain& t, Vec3 worldPos) {
    if (!std::isfinite(worldPos.x) || !std::isfinite(worldPos.z)) {
        throw Engine::ArgumentError(
            fmt::format("the position ({}, {}, {}) is not a place", worldPos.x, worldPos.y, worldPos.z));
    }
    if (!t.Data) {
        throw Engine::ArgumentError("the terrain has no data");
    }
    const Engine::TerrainData& d = *t.Data;
    const Vec3 local = worldPos - t.Position();
    // The far edge is already outside: on a terrain 100 wide with 512 columns, a local x of 25
    // gives column 128, while 100 gives 512, one past the last.
    const double column = std::floor(double(local.x) / d.Size.x * d.AlphamapColumns());
    const double row = std::floor(double(local.z) / d.Size.z * d.AlphamapRows());
    // A terrain of no size gives quotients that are not numbers, which lie outside too.
    if (std::isnan(column) || std::isnan(row) || column < 0 || column >= d.AlphamapColumns() || row < 0 ||
        row >= d.AlphamapRows()) {
        return std::nullopt;
    }
    // The casts must follow the range test, because converting a double that is not a number or is
    // too large for an int is undefined.
    return QxTuple<int, int>{static_cast<int>(column), static_cast<int>(row)};
}

QxTuple<int, int> CellInside(const Engine::Terrain& t, Vec3 worldPos) {
    const auto cell = CellAt(t, worldPos);
    if (!cell) {
        throw std::runtime_error("out of terrain area");
    }
    return *cell;
}

// Layers are looked at in order up to the match, so a broken entry before it raises an error,
// while one behind it goes unnoticed. The block's layer count drives the loop, so a block with
// more layers than the terrain raises one too if nothing matches earlier.
template <class Matches>
float StrengthOf(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas, Matches matches) {
    for (int i = 0; i < alphas.Layers(); ++i) {
        if (matches(LayerAt(d, i))) {
            return alphas.At(x, y, i);
        }
    }
    return 0;
}

} // namespace

std::vector<std::string> GetTerrainSplatNames(const Engine::TerrainData& d) {
    std::vector<std::string> names;
    names.reserve(d.Layers().size());
    for (int i = 0; i < static_cast<int>(d.Layers().size()); ++i) {
        // No entry is skipped, so position i in the result is layer i.
        names.push_back(LayerAt(d, i).Texture->Name());
    }
    return names;
}

float GetTerrainSplatStrength(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                              const std::string& texName) {
    return StrengthOf(d, x, y, alphas, [&](const Engine::TerrainLayer& l) { return l.Texture->Name() == texName; });
}

float GetTerrainSplatStrength(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                              const Engine::TexturePtr& tex) {
    // Compares the texture itself, so a different texture of the same name does not match.
    return StrengthOf(d, x, y, alphas, [&](const Engine::TerrainLayer& l) { return l.Texture == tex; });
}

std::string GetMaxTerrainSplatName(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                                   const WeightFunction& funTexSplatToWeight) {
    if (alphas.Layers() == 0) {
        throw Engine::ArgumentError("the terrain has no layers");
    }
    float best = 0;
    int index = 0;
    for (int i = 0; i < alphas.Layers(); ++i) {
        const float strength = alphas.At(x, y, i);
        // Without a weight function the layer entries are not looked at here, so a broken one
        // raises an error only if it wins.
        const float w = funTexSplatToWeight ? funTexSplatToWeight(LayerAt(d, i).Texture, strength) : strength;
        // The strict comparison keeps the earlier layer on a tie and passes over a weight that is
        // not a number. Weights 0.2, 0.5, 0.5 choose index 1.
        if (w > best) {
            best = w;
            index = i;
        }
    }
    return LayerAt(d, index).Texture->Name();
}

float GetValueOfTerrainSplatName(const Engine::Terrain& t, Vec3 worldPos, const std::string& textureName) {
    const auto cell = CellAt(t, worldPos);
    if (!cell) {
        return 0;
    }
    // The block holds one cell, so its own coordinates are (0, 0), whatever the cell's place in
    // the map.
    return GetTerrainSplatStrength(*t.Data, 0, 0, t.Data->ReadAlphaBlock(cell->a, cell->b, 1, 1), textureName);
}

float GetTerrainTextureStrengthAt(const Engine::Terrain& t, Vec3 worldPos, const std::string& texName) {
    const auto cell = CellInside(t, worldPos);
    return GetTerrainSplatStrength(*t.Data, 0, 0, t.Data->ReadAlphaBlock(cell.a, cell.b, 1, 1), texName);
}

std::string GetTerrainMainTextureAt(const Engine::Terrain& t, Vec3 worldPos,
                                    const WeightFunction& funTexSplatToWeight) {
    const auto cell = CellInside(t, worldPos);
    return GetMaxTerrainSplatName(*t.Data, 0, 0, t.Data->ReadAlphaBlock(cell.a, cell.b, 1, 1), funTexSplatToWeight);
}

float CalculateTextureOffsetNextDoorNegative(float terrainSize, float textureSize, float offset) {
    return terrainSize - std::floor(terrainSize / textureSize) * textureSize + offset;
}

float CalculateTextureOffsetNextDoorPositive(float terrainSize, float textureSize, float offset) {
    // `k` is what the first, partly cut tile still covers. For a terrain of 100, tiles of 15 and
    // an offset of 2, that is 13; 5 whole tiles follow, and the 12 left over is how far into its
    // tile the neighbour starts.
    const float k = textureSize - offset;
    return terrainSize - std::floor((terrainSize - k) / textureSize) * textureSize - k;
}

Vec2 CalculateTextureOffsetNextDoorLeft(Vec2 terrainSize, Vec2 textureSize, Vec2 offset) {
    return {CalculateTextureOffsetNextDoorNegative(terrainSize.x, textureSize.x, offset.x), offset.y};
}

Vec2 CalculateTextureOffsetNextDoorRight(Vec2 terrainSize, Vec2 textureSize, Vec2 offset) {
    return {CalculateTextureOffsetNextDoorPositive(terrainSize.x, textureSize.x, offset.x), offset.y};
}

Vec2 CalculateTextureOffsetNextDoorTop(Vec2 terrainSize, Vec2 textureSize, Vec2 offset) {
    return {offset.x, CalculateTextureOffsetNextDoorPositive(terrainSize.y, textureSize.y, offset.y)};
}

Vec2 CalculateTextureOffsetNextDoorBottom(Vec2 terrainSize, Vec2 textureSize, Vec2 offset) {
    return {offset.x, CalculateTextureOffsetNextDoorNegative(terrainSize.y, textureSize.y, offset.y)};
}

QxTuple<Vec2, Vec2> GetSplatTextureSizeAndOffset(const Engine::TerrainData& data, const Engine::TexturePtr& tex) {
    QxTuple<Vec2, Vec2> result{Vec2(0), Vec2(0)};
    for (const auto& layer : data.Layers()) {
        // There is no break, so a later layer of the same texture overwrites the result. A null
        // `tex` matches layers that have no texture.
        if (layer && layer->Texture == tex) {
            result = {layer->TileSize, layer->TileOffset};
        }
    }
    return result;
}

bool HasTerrainSplatTexture(const Engine::TerrainData& data, const Engine::TexturePtr& splatTexture) {
    return std::ranges::any_of(data.Layers(),
                               [&](const auto& layer) { return layer && layer->Texture == splatTexture; });
}

void SetSplatTextureSizeAndOffset(Engine::TerrainData& data, const Engine::TexturePtr& terrainTexture, Vec2 textureSize,
                                  Vec2 textureOffset) {
    // The copied list still points to the terrain's own layers, so the edits below reach them
    // directly. The list is handed back and refreshed after the edits, even when no layer matched.
    std::vector<std::shared_ptr<Engine::TerrainLayer>> layers = data.Layers();
    for (const auto& layer : layers) {
        if (layer && layer->Texture == terrainTexture) {
            layer->TileSize = textureSize;
            layer->TileOffset = textureOffset;
        }
    }
    data.SetLayers(std::move(layers));
    data.RefreshLayers();
}

} // namespace QxTerrainHelper
