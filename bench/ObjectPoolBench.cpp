/*
 * Times borrowing two vectors from a pool at once and copying one into the other.
 */
#include "Allocations.h"
#include "kit/QxObjectPool.h"

#include <vector>

namespace {

void BorrowTwoFromWarmPool(benchmark::State& state) {
    QxObjectPool<std::vector<int>> pool([] { return std::vector<int>(64); });
    const auto borrowTwo = [&] {
        auto outer = pool.ScopedObj();
        auto inner = pool.ScopedObj();
        inner.Obj() = outer.Obj();
        benchmark::DoNotOptimize(inner.Obj().data());
    };
    // Makes the pool create both vectors before counting starts. Both hold 64 numbers, so later
    // copies fit the memory they have.
    borrowTwo();

    const Allocations allocations;
    for ([[maybe_unused]] auto iteration : state) {
        borrowTwo();
    }
    allocations.ExpectNone(state);
}
BENCHMARK(BorrowTwoFromWarmPool);

} // namespace
