#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

/// Counts this thread's heap allocations from its creation on.
class Allocations {
public:
    Allocations();

    /// Adds the counter "allocations", per iteration, to the benchmark's report.
    void Report(benchmark::State& state) const;

    /// Reports, and fails the benchmark if anything was allocated.
    void ExpectNone(benchmark::State& state) const;

private:
    std::size_t atStart;
};
