#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "kit/QxList.h"
#include "kit/QxTuple.h"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

/// What a spatial index files: a sphere that may move. The index holds it by address, so it must outlive its
/// filing.
class IQxSpatialObject {
public:
    virtual ~IQxSpatialObject() = default;
    virtual Engine::Vec3 SpatialPosition() const = 0;
    virtual float SpatialRadius() const = 0;
    /// For the caller's own use; no index reads it.
    virtual int SpatialOrder() const = 0;
};

namespace IQxSpatialObjectExtension {

/// The cube around the sphere.
Engine::Bounds SpatialBounds(const IQxSpatialObject& self);

} // namespace IQxSpatialObjectExtension

/// Which objects may be near a point. A query gives candidates, not answers: a caller that needs exact ones tests
/// them itself. Every index remembers where it filed an object, so removing or re-filing one finds it even when it
/// moved or changed its radius unannounced.
class IQxSpatialIndex {
public:
    virtual ~IQxSpatialIndex() = default;
    virtual void AddObject(IQxSpatialObject* o) = 0;
    virtual void RemoveObject(IQxSpatialObject* o) = 0;
    /// After the object moved; it already reports its new position.
    virtual void NotifyObjectMove(IQxSpatialObject* o, Engine::Vec3 oldPosition) = 0;
    /// Appends candidates to `result`, which it does not clear.
    virtual void Query(Engine::Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) = 0;
    /// The index's state as developer's shapes.
    virtual void DrawDebug() = 0;
};

/// Everything is a candidate, in the order added; an object added twice comes twice.
class QxSpatialIndexBruteFore : public IQxSpatialIndex {
public:
    QxList<IQxSpatialObject*> Objects;

    void AddObject(IQxSpatialObject* o) override { Objects.Add(o); }
    void RemoveObject(IQxSpatialObject* o) override { Objects.Remove(o); }
    void NotifyObjectMove(IQxSpatialObject* /*o*/, Engine::Vec3 /*oldPosition*/) override {}
    void Query(Engine::Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) override;
    void DrawDebug() override {}
};

/// A square grid of `GRID_SIZE_IN_CELLS` cells a side over the horizontal plane, centred on the origin; y plays no
/// part. An object is filed by its centre alone, in one cell, or in the overflow set when it lies outside the grid.
/// A query returns every object filed in a cell that its square of reach touches, with no test of distance.
class QxSpatialIndexGrid : public IQxSpatialIndex {
public:
    const float CELL_SIZE;
    const int GRID_SIZE_IN_CELLS;
    const int GRID_SIZE_IN_CELLS_HALF;

    /// Raises an `ArgumentError` unless the cell size is positive and finite and the grid has 1 to 16384 cells a
    /// side.
    QxSpatialIndexGrid(float cellSize, int gridSizeInCells);

    void AddObject(IQxSpatialObject* o) override;
    void RemoveObject(IQxSpatialObject* o) override;
    void NotifyObjectMove(IQxSpatialObject* o, Engine::Vec3 oldPosition) override;
    void Query(Engine::Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) override;
    void DrawDebug() override;

    /// The cell's index, or -1 outside the grid.
    int CalculateIndex(Engine::Vec3 p) const;
    int CalculateIndex(int x, int z) const;

private:
    static constexpr int Outside = -1;

    void File(IQxSpatialObject* o, int index);
    void Unfile(IQxSpatialObject* o);

    /// Objects outside the grid.
    std::map<IQxSpatialObject*, int> overlap;
    std::vector<std::vector<IQxSpatialObject*>> grid;
    /// Where each object is filed: its cell, or `Outside`.
    std::unordered_map<IQxSpatialObject*, int> filed;
};

/// Unit cubes of the world, found by a hash of their coordinates. An object is filed in every cube its bounds touch;
/// cubes whose hashes collide share one bucket. A query returns the objects of every bucket of a cube in its reach,
/// once for each such cube. An object whose bounds touch more than `MostCubesFiled` cubes is kept apart instead, so
/// that filing and moving it costs no more than a small one, and a query that reaches it returns it once.
class QxSpatialIndexHash : public IQxSpatialIndex {
public:
    static constexpr float CELL_SIZE = 1.0f;
    /// Eight cubes a side.
    static constexpr double MostCubesFiled = 512;

    void AddObject(IQxSpatialObject* o) override;
    void RemoveObject(IQxSpatialObject* o) override;
    void NotifyObjectMove(IQxSpatialObject* o, Engine::Vec3 oldPosition) override;
    void Query(Engine::Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) override;
    void DrawDebug() override;

    static std::uint32_t CalculateHash(int x, int y, int z);
    /// Every (x, y, z) of the cubes that the box touches, x fastest, z slowest.
    static Engine::Sequence<QxTuple<int, int, int>> EnumCellXYZOfBounds(Engine::Bounds b);
    static Engine::Sequence<std::uint32_t> EnumHashsOfBounds(Engine::Bounds b);
    /// The box grown outward to whole cubes.
    static Engine::Bounds ExtendBountToCells(Engine::Bounds b);

private:
    struct Place {
        Engine::Bounds Cells;
        std::vector<std::uint32_t> Hashes;
        /// Kept in `large`, and in no bucket.
        bool IsLarge = false;
    };

    void File(IQxSpatialObject* o);
    void Unfile(IQxSpatialObject* o);

    /// A query makes many lookups, most of them of empty cubes, which open addressing keeps to few cache lines.
    using Bucket = std::vector<IQxSpatialObject*>;
    boost::unordered_flat_map<std::uint32_t, Bucket> spatialHashTable;
    std::unordered_map<IQxSpatialObject*, Place> filed;
    std::vector<IQxSpatialObject*> large;
    /// The number of (object, cube) entries, which bounds what a query can return of the objects in buckets.
    std::size_t filedCells = 0;
};
