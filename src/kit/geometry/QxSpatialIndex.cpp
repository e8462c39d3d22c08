/*
 * Implements spatial indexes that collect candidate objects near a point: one returns everything,
 * one files by centre in a flat grid, and one files by bounds in hashed unit cubes. The grid and
 * the hash each pair their cells with a `filed` map that records where an object went. `File` and
 * `Unfile` change both sides together, and adding, removing and moving go through them. Objects
 * that do not fit the cells, being outside the grid or too large for the cubes, are kept in a
 * separate container that queries check as well.
 */
#include "kit/geometry/QxSpatialIndex.h"

#include "engine/core/Errors.h"
#include "engine/graphics/Gizmos.h"
#include "kit/QxDebug.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace {

using Engine::Bounds;
using Engine::Vec3;

/// Far enough out that no real cell lies beyond, and near enough that cell arithmetic cannot overflow.
constexpr double CellLimit = 1 << 29;

/// The cell that holds `v`, clamped within `CellLimit`; a value that is not a number raises.
int CellOf(double v) {
    // `std::clamp` would let such a value through, and converting it to int is undefined.
    if (std::isnan(v)) {
        throw Engine::ArgumentError("a position that is not a number");
    }
    // Floor rather than truncation, so that -0.5 falls in cell -1 and not in cell 0 together with
    // 0.5. Infinities end at the limit.
    return static_cast<int>(std::clamp(std::floor(v), -CellLimit, CellLimit));
}

// Lets a query for such a position return nothing, where `CellOf` would raise.
bool IsPlace(Vec3 p) {
    return !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
}

// Removes the first match and keeps the order of the rest; an absent item is no error.
template <class Items, class T>
void EraseOne(Items& items, const T& item) {
    if (const auto found = std::ranges::find(items, item); found != items.end()) {
        items.erase(found);
    }
}

} // namespace

Bounds IQxSpatialObjectExtension::SpatialBounds(const IQxSpatialObject& self) {
    const Vec3 half(self.SpatialRadius());
    return {self.SpatialPosition() - half, self.SpatialPosition() + half};
}

void QxSpatialIndexBruteFore::Query(Vec3 /*pos*/, float /*radius*/, QxList<IQxSpatialObject*>& result) {
    for (IQxSpatialObject* o : Objects) {
        result.Add(o);
    }
}

QxSpatialIndexGrid::QxSpatialIndexGrid(float cellSize, int gridSizeInCells)
    : CELL_SIZE(cellSize), GRID_SIZE_IN_CELLS(gridSizeInCells), GRID_SIZE_IN_CELLS_HALF(gridSizeInCells / 2) {
    // The negated comparison also refuses a size that is not a number. The upper limit keeps
    // indices within int: 16384 cells a side make 268435456 cells.
    if (!(cellSize > 0) || !std::isfinite(cellSize) || gridSizeInCells < 1 || gridSizeInCells > 16384) {
        throw Engine::ArgumentError(fmt::format("a grid of {} cells of {}", gridSizeInCells, cellSize));
    }
    grid.resize(static_cast<std::size_t>(gridSizeInCells) * gridSizeInCells);
}

int QxSpatialIndexGrid::CalculateIndex(Vec3 p) const {
    // With cells of 2 and four a side, a point at x 3 and z -1 is in cell (1, -1). Shifted by the
    // half of 2 that is (3, 1), so the index is 3 + 4 * 1 = 7.
    return CalculateIndex(CellOf(double(p.x) / CELL_SIZE), CellOf(double(p.z) / CELL_SIZE));
}

int QxSpatialIndexGrid::CalculateIndex(int x, int z) const {
    // Widened first, because callers may pass any int and the sum could overflow.
    const std::int64_t gx = std::int64_t(x) + GRID_SIZE_IN_CELLS_HALF;
    const std::int64_t gz = std::int64_t(z) + GRID_SIZE_IN_CELLS_HALF;
    if (gx < 0 || gx >= GRID_SIZE_IN_CELLS || gz < 0 || gz >= GRID_SIZE_IN_CELLS) {
        return Outside;
    }
    return static_cast<int>(gx + GRID_SIZE_IN_CELLS * gz);
}

// Expects an object that is not filed at the moment; filing it twice would leave an entry in a
// cell that `filed` no longer points to.
void QxSpatialIndexGrid::File(IQxSpatialObject* o, int index) {
    if (index == Outside) {
        overlap.emplace(o, Outside);
    } else {
        grid[index].push_back(o);
    }
    filed[o] = index;
}

void QxSpatialIndexGrid::Unfile(IQxSpatialObject* o) {
    const auto place = filed.find(o);
    if (place == filed.end()) {
        return;
    }
    // Goes by the remembered cell, not by the object's present position, which may have changed
    // since.
    if (place->second == Outside) {
        overlap.erase(o);
    } else {
        EraseOne(grid[place->second], o);
    }
    filed.erase(place);
}

void QxSpatialIndexGrid::AddObject(IQxSpatialObject* o) {
    // Computed before anything is unfiled, so a position that raises leaves the old filing intact.
    // Adding an object again in the same cell changes nothing.
    const int index = CalculateIndex(o->SpatialPosition());
    if (const auto place = filed.find(o); place != filed.end() && place->second == index) {
        return;
    }
    Unfile(o);
    File(o, index);
}

void QxSpatialIndexGrid::RemoveObject(IQxSpatialObject* o) {
    Unfile(o);
}

void QxSpatialIndexGrid::NotifyObjectMove(IQxSpatialObject* o, Vec3 /*oldPosition*/) {
    // Where the object was filed is remembered, so the old position is not needed to find it.
    if (filed.contains(o)) {
        AddObject(o);
    }
}

void QxSpatialIndexGrid::Query(Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) {
    if (!(radius >= 0) || !IsPlace(pos)) {
        return;
    }
    // Every cell that the square of reach touches, from the cell of its least corner to that of its greatest.
    const int h = GRID_SIZE_IN_CELLS_HALF;
    // Cell numbers run from -2 to 1 for four cells a side, and from -2 to 2 for five.
    const int lowest = -h;
    const int highest = GRID_SIZE_IN_CELLS - h - 1;
    const int x0 = CellOf((double(pos.x) - radius) / CELL_SIZE);
    const int x1 = CellOf((double(pos.x) + radius) / CELL_SIZE);
    const int z0 = CellOf((double(pos.z) - radius) / CELL_SIZE);
    const int z1 = CellOf((double(pos.z) + radius) / CELL_SIZE);
    const bool leftGrid = x0 < lowest || x1 > highest || z0 < lowest || z1 > highest;
    // Clamping the loops to the grid keeps `CalculateIndex` from returning `Outside` here, which
    // would be no valid subscript.
    for (int i = std::max(x0, lowest); i <= std::min(x1, highest); ++i) {
        for (int j = std::max(z0, lowest); j <= std::min(z1, highest); ++j) {
            for (IQxSpatialObject* o : grid[CalculateIndex(i, j)]) {
                result.Add(o);
            }
        }
    }
    // Objects in the overflow set had their centres outside the grid when filed, so a square of
    // reach wholly inside it cannot hold one of those places.
    if (leftGrid) {
        for (const auto& [o, index] : overlap) {
            const Vec3 p = o->SpatialPosition();
            if (std::min(std::abs(p.x - pos.x), std::abs(p.z - pos.z)) <= o->SpatialRadius() + radius) {
                result.Add(o);
            }
        }
    }
}

void QxSpatialIndexGrid::DrawDebug() {
    Engine::Gizmos::SetColor(Engine::Colors::Red);
    for (const auto& [o, index] : overlap) {
        Engine::Gizmos::DrawSphere(o->SpatialPosition(), 1.1f * o->SpatialRadius());
    }
    // The centre of the first cell: with cells of 1 and a half of 2 it is 0.5 - 2 = -1.5, the
    // middle of -2 to -1.
    const float s = CELL_SIZE * 0.5f - CELL_SIZE * static_cast<float>(GRID_SIZE_IN_CELLS_HALF);
    for (int i = 0; i < GRID_SIZE_IN_CELLS; ++i) {
        for (int j = 0; j < GRID_SIZE_IN_CELLS; ++j) {
            Engine::Gizmos::DrawWireCube(
                {s + CELL_SIZE * static_cast<float>(i), 0, s + CELL_SIZE * static_cast<float>(j)}, Vec3(CELL_SIZE));
        }
    }
}

// Unsigned arithmetic wraps, so negative coordinates are well defined. Different cubes may get the
// same hash, but not two that differ in a single coordinate, since each step maps distinct values
// to distinct values.
std::uint32_t QxSpatialIndexHash::CalculateHash(int x, int y, int z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) ^ 0x050C5D1Fu;
    h *= 16777619u;
    h ^= static_cast<std::uint32_t>(y);
    h *= 16777619u;
    h ^= static_cast<std::uint32_t>(z);
    return h;
}

namespace {

// Cell numbers along each axis, both ends included. A box from 0 to 1 on every axis touches cells
// 0 and 1 on each, so `Count` gives 8.
struct CellRange {
    int X0, X1, Y0, Y1, Z0, Z1;

    // In double, since ranges near `CellLimit` hold more cubes than a 64-bit integer can count.
    double Count() const { return (double(X1) - X0 + 1) * (double(Y1) - Y0 + 1) * (double(Z1) - Z0 + 1); }
};

CellRange CellsOf(const Bounds& b) {
    return {CellOf(b.Min.x), CellOf(b.Max.x), CellOf(b.Min.y), CellOf(b.Max.y), CellOf(b.Min.z), CellOf(b.Max.z)};
}

// Takes the box by value, so the coroutine keeps its own copy and may be walked after the caller's
// box is gone.
Engine::Walk<QxTuple<int, int, int>> WalkCells(Bounds b) {
    const CellRange r = CellsOf(b);
    for (int z = r.Z0; z <= r.Z1; ++z) {
        for (int y = r.Y0; y <= r.Y1; ++y) {
            for (int x = r.X0; x <= r.X1; ++x) {
                co_yield QxTuple<int, int, int>{x, y, z};
            }
        }
    }
}

Engine::Walk<std::uint32_t> WalkHashes(Bounds b) {
    for (const auto& cell : QxSpatialIndexHash::EnumCellXYZOfBounds(b)) {
        co_yield QxSpatialIndexHash::CalculateHash(cell.a, cell.b, cell.c);
    }
}

/// How many whole cells the two ranges have in common along one axis.
double Shared(int a0, int a1, int b0, int b1) {
    // Ranges 0 to 3 and 2 to 5 share 3 - 2 + 1 = 2 cells; 0 to 1 and 3 to 4 give -1, raised to 0.
    return std::max(0.0, double(std::min(a1, b1)) - std::max(a0, b0) + 1);
}

/// How many cubes of `reach` lie in the whole cubes `cells`.
double SharedCubes(const Bounds& cells, const CellRange& reach) {
    // The upper corner of whole cubes is the far edge of the last one, so one is taken off to get
    // that cube's number; otherwise the next cube would count as well.
    const CellRange own = CellsOf({cells.Min, cells.Max - Vec3(1)});
    return Shared(own.X0, own.X1, reach.X0, reach.X1) * Shared(own.Y0, own.Y1, reach.Y0, reach.Y1) *
           Shared(own.Z0, own.Z1, reach.Z0, reach.Z1);
}

} // namespace

Engine::Sequence<QxTuple<int, int, int>> QxSpatialIndexHash::EnumCellXYZOfBounds(Bounds b) {
    return {WalkCells, b};
}

Engine::Sequence<std::uint32_t> QxSpatialIndexHash::EnumHashsOfBounds(Bounds b) {
    return {WalkHashes, b};
}

Bounds QxSpatialIndexHash::ExtendBountToCells(Bounds b) {
    // A side from 0.2 to 1.5 touches cells 0 and 1 and becomes 0 to 2.
    const CellRange r = CellsOf(b);
    return {Vec3(static_cast<float>(r.X0), static_cast<float>(r.Y0), static_cast<float>(r.Z0)),
            Vec3(static_cast<float>(r.X1) + 1, static_cast<float>(r.Y1) + 1, static_cast<float>(r.Z1) + 1)};
}

void QxSpatialIndexHash::File(IQxSpatialObject* o) {
    const Bounds bounds = IQxSpatialObjectExtension::SpatialBounds(*o);
    Place place{.Cells = ExtendBountToCells(bounds), .Hashes = {}};
    // Exactly 512 cubes still go into buckets. The count comes from the ranges alone, so a huge
    // object is set apart without walking its cubes.
    if (CellsOf(bounds).Count() > MostCubesFiled) {
        place.IsLarge = true;
        large.push_back(o);
        filed[o] = std::move(place);
        return;
    }
    for (const std::uint32_t hash : EnumHashsOfBounds(bounds)) {
        Bucket& bucket = spatialHashTable[hash];
        // Two cubes of one object may share a hash. The object then enters the bucket once and the
        // hash is noted once, so `Unfile` has one entry to erase for each hash.
        if (std::ranges::find(bucket, o) == bucket.end()) {
            bucket.push_back(o);
            place.Hashes.push_back(hash);
        }
    }
    // Must come before the move below, which takes the hashes out of `place`.
    filedCells += place.Hashes.size();
    filed[o] = std::move(place);
}

void QxSpatialIndexHash::Unfile(IQxSpatialObject* o) {
    const auto place = filed.find(o);
    if (place == filed.end()) {
        return;
    }
    for (const std::uint32_t hash : place->second.Hashes) {
        // A bucket that becomes empty stays in the table, ready for later filings.
        EraseOne(spatialHashTable[hash], o);
    }
    if (place->second.IsLarge) {
        EraseOne(large, o);
    }
    filedCells -= place->second.Hashes.size();
    filed.erase(place);
}

void QxSpatialIndexHash::AddObject(IQxSpatialObject* o) {
    Unfile(o);
    File(o);
}

void QxSpatialIndexHash::RemoveObject(IQxSpatialObject* o) {
    Unfile(o);
}

void QxSpatialIndexHash::NotifyObjectMove(IQxSpatialObject* o, Vec3 /*oldPosition*/) {
    const auto place = filed.find(o);
    if (place == filed.end()) {
        return;
    }
    // Compares whole cubes, so a move or a change of radius that touches the same cubes costs no
    // filing. It also runs before `Unfile`, so a position that raises leaves the filing as it was.
    const Bounds now = ExtendBountToCells(IQxSpatialObjectExtension::SpatialBounds(*o));
    if (now.Min == place->second.Cells.Min && now.Max == place->second.Cells.Max) {
        return;
    }
    Unfile(o);
    File(o);
}

void QxSpatialIndexHash::Query(Vec3 pos, float radius, QxList<IQxSpatialObject*>& result) {
    if (!(radius >= 0) || !IsPlace(pos)) {
        return;
    }
    const Bounds box{pos - Vec3(radius), pos + Vec3(radius)};
    const CellRange reach = CellsOf(box);
    // A reach of more cubes than are filed is answered from the filing instead, with the same candidates but for
    // those of colliding cubes, so that a huge radius costs no more than the objects.
    if (reach.Count() > std::max(64.0, 4 * double(filedCells))) {
        for (const auto& [o, place] : filed) {
            const double times = SharedCubes(place.Cells, reach);
            // An object sharing three cubes with the reach is added three times, as the bucket
            // walk below would do; a large one is added once.
            for (double i = 0; i < (place.IsLarge ? std::min(times, 1.0) : times); ++i) {
                result.Add(o);
            }
        }
        return;
    }
    for (const auto& cell : EnumCellXYZOfBounds(box)) {
        // Uses `find` because the subscript operator would insert an empty bucket for every cube
        // looked at.
        if (const auto bucket = spatialHashTable.find(CalculateHash(cell.a, cell.b, cell.c));
            bucket != spatialHashTable.end()) {
            for (IQxSpatialObject* o : bucket->second) {
                result.Add(o);
            }
        }
    }
    // Large objects are in no bucket, so they are tested one by one against the cubes noted when
    // they were filed.
    for (IQxSpatialObject* o : large) {
        if (SharedCubes(filed.at(o).Cells, reach) > 0) {
            result.Add(o);
        }
    }
}

void QxSpatialIndexHash::DrawDebug() {
    for (const auto& [hash, bucket] : spatialHashTable) {
        Engine::Gizmos::SetColor(QxDebug::GetColor(static_cast<int>(hash)));
        for (IQxSpatialObject* o : bucket) {
            Engine::Gizmos::DrawSphere(o->SpatialPosition(), 1.1f * o->SpatialRadius());
            // Drawn from the object's present bounds, not from its filing. An object in several
            // buckets is drawn again for each of them.
            for (const auto& cell : EnumCellXYZOfBounds(IQxSpatialObjectExtension::SpatialBounds(*o))) {
                Engine::Gizmos::SetColor(QxDebug::GetColor(static_cast<int>(CalculateHash(cell.a, cell.b, cell.c))));
                Engine::Gizmos::DrawWireCube(
                    Vec3(static_cast<float>(cell.a), static_cast<float>(cell.b), static_cast<float>(cell.c)) +
                        Vec3(0.5f),
                    Vec3(1));
            }
        }
    }
    // One cube around what is too large to draw cube by cube.
    for (IQxSpatialObject* o : large) {
        Engine::Gizmos::DrawSphere(o->SpatialPosition(), 1.1f * o->SpatialRadius());
        const Bounds& cells = filed.at(o).Cells;
        // Whole cubes from 0 to 9 give a centre of 4.5 and a size of 9.
        Engine::Gizmos::DrawWireCube((cells.Min + cells.Max) * 0.5f, cells.Max - cells.Min);
    }
}
