#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "kit/QxTuple.h"

#include <cstdint>
#include <vector>

/// A solid that does not move, as a static index asks about it.
class IQxStaticObject {
public:
    virtual ~IQxStaticObject() = default;
    virtual Engine::Bounds SpatialBounds() const = 0;
    virtual bool SpatialIsSolidAt(Engine::Vec3 worldPos) const = 0;
};

class IQxStaticIndex {
public:
    virtual ~IQxStaticIndex() = default;
    virtual void AddObject(const IQxStaticObject& o) = 0;
    virtual void RemoveObject(const IQxStaticObject& o) = 0;
    /// Whether a sphere at `pos` + `movement` meets a blocked cell; if so, `resolveAfterMovement` pushes it off
    /// along the line from that cell's centre, and otherwise it is zero.
    virtual bool Query(Engine::Vec3 pos, float radius, Engine::Vec3 movement, Engine::Vec3& resolveAfterMovement) = 0;
    virtual void DrawDebug() = 0;
};

/// Static solids as counts on a square grid over the horizontal plane: a cell is blocked while some solid fills the
/// point half a cell above the snapped height of the solid's centre, at the cell's middle. The grid spans
/// `GRID_SIZE_IN_CELLS` cells a side, starting half of them below the origin; everything outside it blocks.
class QxStaticIndexGrid : public IQxStaticIndex {
public:
    const float CELL_SIZE;
    const int GRID_SIZE_IN_CELLS;
    const float CELL_SIZE_HALF;
    const int GRID_SIZE_IN_CELLS_HALF;

    /// Raises an `ArgumentError` unless the cell size is positive and finite and the grid has 1 to 16384 cells a
    /// side.
    QxStaticIndexGrid(float cellSize, int gridSizeInCells);

    /// A solid must be removed as it was added, same place and shape, to restore the counts; a count never goes
    /// below 0.
    void AddObject(const IQxStaticObject& o) override;
    void RemoveObject(const IQxStaticObject& o) override;
    /// The cells tested run in the spans of a midpoint circle of radius floor(radius / cell size) + 1 about the cell
    /// of `pos` + `movement`, and the first blocked one answers.
    bool Query(Engine::Vec3 pos, float radius, Engine::Vec3 movement, Engine::Vec3& resolveAfterMovement) override;
    void DrawDebug() override;

    /// The world corner of cell (0, 0).
    Engine::Vec3 Root() const { return root; }
    /// How many solids fill the cell; raises an `IndexOutOfRangeError` outside the grid.
    int CountAt(int x, int z) const;

    /// (x, z) of the cell that holds the point, with no range test.
    QxTuple<int, int> CalculateIndexXZ(Engine::Vec3 p) const;
    /// x + z * N, or -1 outside the grid.
    int CalculateIndex(int x, int z) const;
    Engine::Vec3 CellCenter(int x, int z) const;
    /// The indexes of the cells that the solid fills, -1 for each outside the grid.
    Engine::Sequence<int> RasterObject(const IQxStaticObject& o) const;
    Engine::Vec3 CalculateResolveVector(Engine::Vec3 cellCenter, Engine::Vec3 p, float radius) const;

private:
    Engine::Walk<int> WalkCells(const IQxStaticObject* o) const;

    /// Whole counts: a cell may be shared by any number of solids.
    std::vector<std::uint32_t> grid;
    Engine::Vec3 root;
};
