#pragma once

#include <cstdint>

/// The engine's random numbers. Safe from any thread; different in every run until seeded.
namespace Engine::Random {

void Seed(std::uint32_t seed);

/// Uniform from `min` to `max`, both included.
float Range(float min, float max);

/// Uniform from `min` up to, but not including, `end`; `min` when that leaves nothing.
int Range(int min, int end);

} // namespace Engine::Random
