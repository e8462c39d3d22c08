#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Terrain.h"
#include "kit/QxTuple.h"

#include <functional>
#include <string>
#include <vector>

/// Which texture layers a terrain has, how strongly each is painted where, and how a layer's tiling must be shifted
/// on a neighbouring terrain so that it runs on across the border.
namespace QxTerrainHelper {

/// How much a layer's strength counts when the dominant layer is chosen.
using WeightFunction = std::function<float(const Engine::TexturePtr& texture, float strength)>;

/// The texture name of every layer, in order. Raises an `ArgumentError` for an empty entry or one without texture.
std::vector<std::string> GetTerrainSplatNames(const Engine::TerrainData& d);

/// The strength at (x, y) of the block of the first layer whose texture has this name, or that very texture; 0 when
/// none has. Raises an `IndexOutOfRangeError` outside the block.
float GetTerrainSplatStrength(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                              const std::string& texName);
float GetTerrainSplatStrength(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                              const Engine::TexturePtr& tex);

/// The texture name of the layer of the greatest weight, the first of them on a tie and the first layer when none
/// weighs above 0. Raises an `ArgumentError` for a terrain without layers.
std::string GetMaxTerrainSplatName(const Engine::TerrainData& d, int x, int y, const Engine::AlphaBlock& alphas,
                                   const WeightFunction& funTexSplatToWeight = nullptr);

/// The named layer's strength at a world position; 0 outside the terrain. Positions that are not numbers raise an
/// `ArgumentError`, here as below.
float GetValueOfTerrainSplatName(const Engine::Terrain& t, Engine::Vec3 worldPos, const std::string& textureName);
/// The same, but raises "out of terrain area" outside it.
float GetTerrainTextureStrengthAt(const Engine::Terrain& t, Engine::Vec3 worldPos, const std::string& texName);
/// The dominant layer's name at a world position; raises "out of terrain area" outside the terrain.
std::string GetTerrainMainTextureAt(const Engine::Terrain& t, Engine::Vec3 worldPos,
                                    const WeightFunction& funTexSplatToWeight = nullptr);

/// The tile offset along one axis for the neighbour on the negative or the positive side.
float CalculateTextureOffsetNextDoorNegative(float terrainSize, float textureSize, float offset);
float CalculateTextureOffsetNextDoorPositive(float terrainSize, float textureSize, float offset);

Engine::Vec2 CalculateTextureOffsetNextDoorLeft(Engine::Vec2 terrainSize, Engine::Vec2 textureSize,
                                                Engine::Vec2 offset);
Engine::Vec2 CalculateTextureOffsetNextDoorRight(Engine::Vec2 terrainSize, Engine::Vec2 textureSize,
                                                 Engine::Vec2 offset);
Engine::Vec2 CalculateTextureOffsetNextDoorTop(Engine::Vec2 terrainSize, Engine::Vec2 textureSize, Engine::Vec2 offset);
Engine::Vec2 CalculateTextureOffsetNextDoorBottom(Engine::Vec2 terrainSize, Engine::Vec2 textureSize,
                                                  Engine::Vec2 offset);

/// (tile size, tile offset) of the last layer of that texture; zeros when there is none.
QxTuple<Engine::Vec2, Engine::Vec2> GetSplatTextureSizeAndOffset(const Engine::TerrainData& data,
                                                                 const Engine::TexturePtr& tex);
bool HasTerrainSplatTexture(const Engine::TerrainData& data, const Engine::TexturePtr& splatTexture);
/// Sets the tiling of every layer of that texture, then has the terrain refresh its layers.
void SetSplatTextureSizeAndOffset(Engine::TerrainData& data, const Engine::TexturePtr& terrainTexture,
                                  Engine::Vec2 textureSize, Engine::Vec2 textureOffset);

} // namespace QxTerrainHelper
