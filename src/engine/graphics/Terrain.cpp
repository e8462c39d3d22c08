/*
 * Holds the paint of a terrain as one flat array of strengths, which `AlphaBlock` reaches through
 * the bounds check in `Slot`. `TerrainData` starts with no layers, so `SetLayers` must run before
 * `SetAlpha` can succeed. Neither of them emits `LayersRefreshed`; callers do that through
 * `RefreshLayers` once their changes are made.
 */
#include "engine/graphics/Terrain.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

#include <fmt/core.h>

namespace Engine {

// Negative counts become 0 and strengths start at 0. `this->` picks the clamped members over the
// parameters of the same names.
AlphaBlock::AlphaBlock(int columns, int rows, int layers)
    : columns(std::max(columns, 0)), rows(std::max(rows, 0)), layers(std::max(layers, 0)),
      strengths(static_cast<std::size_t>(this->columns) * this->rows * this->layers) {}

std::size_t AlphaBlock::Slot(int column, int row, int layer) const {
    if (column < 0 || column >= columns || row < 0 || row >= rows || layer < 0 || layer >= layers) {
        throw IndexOutOfRangeError(
            fmt::format("alpha ({}, {}, {}) lies outside {} x {} x {}", column, row, layer, columns, rows, layers));
    }
    // The layers of a cell lie side by side, then cells along the row: with 4 columns and 3
    // layers, (1, 2, 0) is (2 * 4 + 1) * 3 = 27.
    return (static_cast<std::size_t>(row) * columns + column) * layers + layer;
}

float AlphaBlock::At(int column, int row, int layer) const {
    return strengths[Slot(column, row, layer)];
}

float& AlphaBlock::At(int column, int row, int layer) {
    return strengths[Slot(column, row, layer)];
}

TerrainData::TerrainData(int alphamapColumns, int alphamapRows) : alpha(alphamapColumns, alphamapRows, 0) {
    // `alpha` is built before this check runs, which works for negative sizes because `AlphaBlock`
    // clamps them.
    if (alphamapColumns < 1 || alphamapRows < 1) {
        throw ArgumentError(fmt::format("an alpha map of {} x {} cells", alphamapColumns, alphamapRows));
    }
}

// Strengths carry over by layer index: going from 2 layers to 3 copies layers 0 and 1 and leaves
// layer 2 at 0.
void TerrainData::SetLayers(std::vector<std::shared_ptr<TerrainLayer>> newLayers) {
    const int count = static_cast<int>(newLayers.size());
    AlphaBlock resized(alpha.Columns(), alpha.Rows(), count);
    for (int row = 0; row < alpha.Rows(); ++row) {
        for (int column = 0; column < alpha.Columns(); ++column) {
            for (int layer = 0; layer < std::min(count, alpha.Layers()); ++layer) {
                resized.At(column, row, layer) = alpha.At(column, row, layer);
            }
        }
    }
    layers = std::move(newLayers);
    alpha = std::move(resized);
}

AlphaBlock TerrainData::ReadAlphaBlock(int column, int row, int columns, int rows) const {
    // Subtracting on the map's side avoids the overflow that `column + columns` could meet. An
    // empty block passes, even at the far edge.
    if (column < 0 || row < 0 || columns < 0 || rows < 0 || column > alpha.Columns() - columns ||
        row > alpha.Rows() - rows) {
        throw IndexOutOfRangeError(fmt::format("the block of {} x {} at ({}, {}) leaves the {} x {} alpha map", columns,
                                               rows, column, row, alpha.Columns(), alpha.Rows()));
    }
    AlphaBlock block(columns, rows, alpha.Layers());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            for (int layer = 0; layer < alpha.Layers(); ++layer) {
                block.At(c, r, layer) = alpha.At(column + c, row + r, layer);
            }
        }
    }
    return block;
}

// Stores the strength as given, neither clamped nor balanced against the cell's other layers.
void TerrainData::SetAlpha(int column, int row, int layer, float strength) {
    alpha.At(column, row, layer) = strength;
}

Vec3 Terrain::Position() const {
    return Object().Transform.Position();
}

} // namespace Engine
