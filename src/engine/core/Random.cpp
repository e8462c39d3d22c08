#include "engine/core/Random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace Engine::Random {
namespace {

std::mutex mutex;

std::mt19937& TheGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

auto WithGenerator(const auto& use) {
    const std::scoped_lock lock(mutex);
    return use(TheGenerator());
}

} // namespace

void Seed(std::uint32_t seed) {
    WithGenerator([seed](std::mt19937& generator) { generator.seed(seed); });
}

float Range(float min, float max) {
    const auto drawn = WithGenerator([](std::mt19937& generator) { return generator(); });
    return std::lerp(min, max, static_cast<float>(drawn) / static_cast<float>(std::mt19937::max()));
}

int Range(int min, int end) {
    if (end <= min) {
        return min;
    }
    std::uniform_int_distribution distribution(min, end - 1);
    return WithGenerator([&](std::mt19937& generator) { return distribution(generator); });
}

} // namespace Engine::Random
