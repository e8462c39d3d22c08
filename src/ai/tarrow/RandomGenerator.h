#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace Tarrow {

/// The uniform draws of the library. Each agent, model and network has its own, seeded from the clock unless a
/// caller seeds it, so that a seeded run repeats exactly.
class RandomGenerator {
public:
    RandomGenerator()
        : engine(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

    void Seed(std::uint64_t seed) { engine.seed(seed); }

    /// Uniform in 0 .. count - 1; `count` must be positive.
    int Below(std::size_t count) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(engine));
    }

    /// Uniform in [0, 1).
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }

private:
    std::mt19937_64 engine;
};

} // namespace Tarrow
