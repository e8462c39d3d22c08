#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/graphics/Texture.h"

#include <memory>
#include <vector>

namespace Engine {

/// One texture painted over a terrain, tiled `TileSize` world units to a repeat and shifted by `TileOffset`.
struct TerrainLayer {
    TexturePtr Texture;
    Vec2 TileSize{1};
    Vec2 TileOffset{0};
};

/// Strengths of the layers over a block of alpha-map cells: `At(column, row, layer)`. Raises an
/// `IndexOutOfRangeError` outside the block.
class AlphaBlock {
public:
    AlphaBlock(int columns, int rows, int layers);

    int Columns() const { return columns; }
    int Rows() const { return rows; }
    int Layers() const { return layers; }

    float At(int column, int row, int layer) const;
    float& At(int column, int row, int layer);

private:
    std::size_t Slot(int column, int row, int layer) const;

    int columns;
    int rows;
    int layers;
    std::vector<float> strengths;
};

/// The shape and paint of a terrain: `Size` in world units (x and z across, y up), and an alpha map of so many
/// columns along x and rows along z that says how strongly each layer is painted in each cell.
class TerrainData {
public:
    Vec3 Size{1};
    /// After `RefreshLayers`, for whatever shows the paint.
    Signal<> LayersRefreshed;

    /// Raises an `ArgumentError` for a size below 1.
    TerrainData(int alphamapColumns, int alphamapRows);

    int AlphamapColumns() const { return alpha.Columns(); }
    int AlphamapRows() const { return alpha.Rows(); }

    /// An entry may be empty. Layers share their records with whoever else holds them.
    const std::vector<std::shared_ptr<TerrainLayer>>& Layers() const { return layers; }
    /// Strengths of layers that stay keep their values; new ones start at 0.
    void SetLayers(std::vector<std::shared_ptr<TerrainLayer>> newLayers);
    void RefreshLayers() { LayersRefreshed.Emit(); }

    /// A copy of the block from (column, row). Raises an `IndexOutOfRangeError` for a block that is not all inside.
    AlphaBlock ReadAlphaBlock(int column, int row, int columns, int rows) const;
    /// Raises an `IndexOutOfRangeError` outside the map.
    void SetAlpha(int column, int row, int layer, float strength);

private:
    std::vector<std::shared_ptr<TerrainLayer>> layers;
    AlphaBlock alpha;
};

/// Places terrain data in the world with its corner at the object's position; the object's rotation and scale play
/// no part.
class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> Data;

    Vec3 Position() const;
};

} // namespace Engine
