/*
 * Rasterizes solids into per-cell counts and tests a moving sphere against those counts. The
 * constructor fixes the grid's corner, from which positions are turned into cells. `AddObject` and
 * `RemoveObject` run the same walk over the solid's bounds, so both reach the same cells as long
 * as the solid answers alike. `Query` reads the counts and never asks a solid, so a solid that
 * changes while it is indexed does not alter the answers.
 */
#include "kit/geometry/QxStaticIndex.h"

#include "engine/core/Errors.h"
#include "engine/graphics/Gizmos.h"

#include <fmt/core.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Engine::Vec3;

/// Whole cells, clamped far beyond any grid so that the arithmetic on them cannot overflow; not a number lands
/// outside too.
int WholeCells(double v) {
    constexpr double Limit = 1 << 29;
    // A value that is not a number passes through `std::clamp` unchanged and has no defined
    // conversion to int, hence the test before it.
    return std::isnan(v) ? static_cast<int>(-Limit) : static_cast<int>(std::clamp(std::floor(v), -Limit, Limit));
}

} // namespace

QxStaticIndexGrid::QxStaticIndexGrid(float cellSize, int gridSizeInCells)
    : CELL_SIZE(cellSize), GRID_SIZE_IN_CELLS(gridSizeInCells), CELL_SIZE_HALF(cellSize * 0.5f),
      GRID_SIZE_IN_CELLS_HALF(gridSizeInCells / 2) {
    // Written as a negation, the first test also refuses a cell size that is not a number.
    if (!(cellSize > 0) || !std::isfinite(cellSize) || gridSizeInCells < 1 || gridSizeInCells > 16384) {
        throw Engine::ArgumentError(fmt::format("a grid of {} cells of {}", gridSizeInCells, cellSize));
    }
    grid.assign(static_cast<std::size_t>(gridSizeInCells) * gridSizeInCells, 0);
    // The corner lies on a whole number of cells, so it needs no snapping.
    const float corner = -cellSize * static_cast<float>(GRID_SIZE_IN_CELLS_HALF);
    // With 5 cells of size 2 the half is 2, so the corner is -4 and the grid spans -4 to 6.
    root = {corner, 0, corner};
}

int QxStaticIndexGrid::CountAt(int x, int z) const {
    const int index = CalculateIndex(x, z);
    if (index < 0) {
        throw Engine::IndexOutOfRangeError(fmt::format("cell ({}, {}) lies outside the grid", x, z));
    }
    return static_cast<int>(grid[index]);
}

QxTuple<int, int> QxStaticIndexGrid::CalculateIndexXZ(Vec3 p) const {
    // Doubles spare the subtraction a rounding far from the corner, and the floor sends a point
    // just below the corner to cell -1, not 0: with the corner at -10 and cells of 2, -10.5 gives
    // floor(-0.25) = -1.
    return {WholeCells((double(p.x) - root.x) / CELL_SIZE), WholeCells((double(p.z) - root.z) / CELL_SIZE)};
}

int QxStaticIndexGrid::CalculateIndex(int x, int z) const {
    if (x < 0 || x >= GRID_SIZE_IN_CELLS || z < 0 || z >= GRID_SIZE_IN_CELLS) {
        return -1;
    }
    return x + z * GRID_SIZE_IN_CELLS;
}

Vec3 QxStaticIndexGrid::CellCenter(int x, int z) const {
    return root + Vec3(CELL_SIZE * static_cast<float>(x) + CELL_SIZE_HALF, 0,
                       CELL_SIZE * static_cast<float>(z) + CELL_SIZE_HALF);
}

Engine::Walk<int> QxStaticIndexGrid::WalkCells(const IQxStaticObject* o) const {
    const Engine::Bounds b = o->SpatialBounds();
    // Cells are counted in whole numbers from the root, so no row or column is lost to a sum of rounded steps.
    const QxTuple<int, int> low = CalculateIndexXZ(b.Min);
    const QxTuple<int, int> high = CalculateIndexXZ(b.Max);
    // One height serves every cell: for cells of 2 and a centre at 3.1 it is 2 * 1 + 1 = 3.
    const float y = CELL_SIZE * std::floor(b.Center().y / CELL_SIZE) + CELL_SIZE_HALF;
    for (int x = low.a; x <= high.a; ++x) {
        for (int z = low.b; z <= high.b; ++z) {
            Vec3 sample = CellCenter(x, z);
            sample.y = y;
            // A single sample decides, so a solid that overlaps a cell but misses this point
            // leaves it uncounted.
            if (o->SpatialIsSolidAt(sample)) {
                co_yield CalculateIndex(x, z);
            }
        }
    }
}

Engine::Sequence<int> QxStaticIndexGrid::RasterObject(const IQxStaticObject& o) const {
    // The walk holds the solid by address and asks it as it goes, so the solid must outlive the
    // sequence.
    return {&QxStaticIndexGrid::WalkCells, this, &o};
}

void QxStaticIndexGrid::AddObject(const IQxStaticObject& o) {
    for (const int index : RasterObject(o)) {
        if (index >= 0) {
            ++grid[index];
        }
    }
}

void QxStaticIndexGrid::RemoveObject(const IQxStaticObject& o) {
    for (const int index : RasterObject(o)) {
        // The counts are unsigned, so taking one from 0 would wrap to 4294967295 and block the
        // cell.
        if (index >= 0 && grid[index] > 0) {
            --grid[index];
        }
    }
}

bool QxStaticIndexGrid::Query(Vec3 pos, float radius, Vec3 movement, Vec3& resolveAfterMovement) {
    resolveAfterMovement = Vec3(0);
    if (std::isnan(radius)) {
        return false;
    }
    const Vec3 p = pos + movement;
    const QxTuple<int, int> centre = CalculateIndexXZ(p);
    // A disc wider than the grid meets its outside at once, so a larger one tests nothing more.
    const std::int64_t r =
        std::min<std::int64_t>(WholeCells(double(radius) / CELL_SIZE) + 1, 2 * GRID_SIZE_IN_CELLS + 2);
    // Only a radius below minus one cell gives a negative reach; a smaller negative one gives 0,
    // which tests just the centre cell.
    if (r < 0) {
        return false;
    }
    const auto blocks = [&](std::int64_t column, std::int64_t row) {
        if (column < -(1 << 30) || column > (1 << 30) || row < -(1 << 30) || row > (1 << 30)) {
            return true;
        }
        const int index = CalculateIndex(static_cast<int>(column), static_cast<int>(row));
        return index < 0 || grid[index] != 0;
    };
    std::int64_t x = r;
    std::int64_t y = 0;
    std::int64_t err = 1 - r;
    const std::int64_t cx = centre.a;
    const std::int64_t cz = centre.b;
    // Each step mirrors one point of an octant into four whole rows. For r = 2 the points are (2,
    // 0) and (2, 1), which cover a 5 by 5 block without its corners. A row may be scanned twice,
    // which changes no answer, since the first blocked cell ends the scan.
    while (x >= y) {
        const std::int64_t spans[4][3] = {
            {cz + x, cx - y, cx + y}, {cz + y, cx - x, cx + x}, {cz - y, cx - x, cx + x}, {cz - x, cx - y, cx + y}};
        for (const auto& [row, from, to] : spans) {
            for (std::int64_t column = from; column <= to; ++column) {
                if (blocks(column, row)) {
                    resolveAfterMovement =
                        CalculateResolveVector(CellCenter(static_cast<int>(column), static_cast<int>(row)), p, radius);
                    return true;
                }
            }
        }
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 2;
        }
    }
    return false;
}

Vec3 QxStaticIndexGrid::CalculateResolveVector(Vec3 cellCenter, Vec3 p, float radius) const {
    const Vec3 n = Engine::Normalized(p - cellCenter);
    const Vec3 edge = cellCenter + n * CELL_SIZE_HALF;
    const Vec3 far = p - n * radius;
    return n * (radius - glm::distance(edge, far));
}

void QxStaticIndexGrid::DrawDebug() {
    for (int x = 0; x < GRID_SIZE_IN_CELLS; ++x) {
        for (int z = 0; z < GRID_SIZE_IN_CELLS; ++z) {
            // The cubes stand on the corner's height, 0, whatever height the solids were sampled
            // at.
            Engine::Gizmos::SetColor(grid[x + z * GRID_SIZE_IN_CELLS] != 0 ? Engine::Colors::Red
                                                                           : Engine::Colors::Green);
            Engine::Gizmos::DrawWireCube(
                root + Vec3(CELL_SIZE * static_cast<float>(x), 0, CELL_SIZE * static_cast<float>(z)) +
                    Vec3(CELL_SIZE_HALF),
                Vec3(CELL_SIZE));
        }
    }
}
