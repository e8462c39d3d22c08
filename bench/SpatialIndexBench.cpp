/*
 * Compares the grid and the hash index by the time of a radius query among 1000, 10000 and 100000
 * objects at equal density. Field makes the objects and query points from a fixed seed, so both
 * indexes face the same data for a given count. Filling the index is not timed.
 */
#include "kit/geometry/QxSpatialIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Engine::Vec3;

struct Ball : IQxSpatialObject {
    Vec3 Position{0};
    Vec3 SpatialPosition() const override { return Position; }
    float SpatialRadius() const override { return 0.25f; }
    int SpatialOrder() const override { return 0; }
};

/// One object to every 4 square units of a field in the horizontal plane that grows with the count, so that a
/// query of radius 2 meets about the same number of objects however many there are.
struct Field {
    static constexpr float AreaEach = 4;

    // A count of 10000 gives a side of sqrt(10000 * 4) = 200. Side is declared before the vectors
    // and is set first, and the body needs it for the range of the positions.
    explicit Field(int count) : Side(std::sqrt(static_cast<float>(count) * AreaEach)), balls(count) {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(-Side / 2, Side / 2);
        std::uniform_real_distribution<float> up(0, 0.5f);
        for (Ball& ball : balls) {
            ball.Position = {across(random), up(random), across(random)};
        }
        // Drawn ahead, so that the loop does not time the random generator.
        for (int i = 0; i < 1024; ++i) {
            probes.emplace_back(across(random), 0.25f, across(random));
        }
    }

    void FillInto(IQxSpatialIndex& index) {
        for (Ball& ball : balls) {
            // The index is handed pointers into the vector, so balls must not be resized, nor the
            // field destroyed, while the index is in use.
            index.AddObject(&ball);
        }
    }

    void Query(benchmark::State& state, IQxSpatialIndex& index) {
        QxList<IQxSpatialObject*> found;
        std::size_t next = 0;
        std::int64_t candidates = 0;
        for ([[maybe_unused]] auto iteration : state) {
            // The same list serves all queries. Without clearing it, the count would include the
            // results of earlier ones.
            found.Clear();
            index.Query(probes[next++ % probes.size()], 2, found);
            candidates += found.Count();
            benchmark::DoNotOptimize(found.Count());
        }
        state.counters["candidates"] =
            benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
    }

    float Side;
    std::vector<Ball> balls;
    std::vector<Vec3> probes;
};

void GridQueryAtEqualDensity(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    constexpr float CellSize = 2;
    // Two cells more than it takes to span the field: for 10000 objects, 200 / 2 = 100 cells and 2
    // spare make 102 a side.
    QxSpatialIndexGrid grid(CellSize, static_cast<int>(std::ceil(field.Side / CellSize)) + 2);
    field.FillInto(grid);
    field.Query(state, grid);
}
BENCHMARK(GridQueryAtEqualDensity)->Arg(1000)->Arg(10000)->Arg(100000);

void HashQueryAtEqualDensity(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    QxSpatialIndexHash hash;
    field.FillInto(hash);
    field.Query(state, hash);
}
BENCHMARK(HashQueryAtEqualDensity)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
