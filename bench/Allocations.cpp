/*
 * Replaces the global operator new and delete with malloc and free plus a per-thread count. An
 * Allocations object notes the count when it is built and later reports the difference.
 */
#include "Allocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

Allocations::Allocations() : atStart(allocations) {}

void Allocations::Report(benchmark::State& state) const {
    const auto count = static_cast<double>(allocations - atStart);
    state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}

void Allocations::ExpectNone(benchmark::State& state) const {
    // Decided before Report, because adding a counter to the benchmark's map may itself allocate.
    const bool hasAllocated = allocations != atStart;
    Report(state);
    if (hasAllocated) {
        state.SkipWithError("allocated on a path that must not");
    }
}
