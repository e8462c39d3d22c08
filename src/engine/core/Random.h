#pragma once

#include <cstdint>
#include <string>

/// The engine's random numbers. Safe from any thread; different in every run until seeded.
namespace Engine::Random {

void Seed(std::uint32_t seed);

/// Uniform from `min` to `max`, both included.
float Range(float min, float max);

/// Uniform from `min` up to, but not including, `end`; `min` when that leaves nothing.
int Range(int min, int end);

/// A new random (version 4) GUID, as 36 lower-case hexadecimal digits and hyphens. Drawn from the system's source
/// of secure randomness, never from the seeded generator, so that it can serve as a secret.
std::string Guid();

} // namespace Engine::Random
