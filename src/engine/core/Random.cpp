/*
 * Draws numbers from one generator that all callers share behind a mutex, and GUIDs from a
 * separate system source with its own lock, so seeding or drawing numbers never affects a GUID.
 */
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <array>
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
    // This distribution includes both ends, hence `end - 1`: `Range(0, 3)` draws 0, 1 or 2. It
    // would be undefined for an empty range, which is why that returns earlier.
    std::uniform_int_distribution distribution(min, end - 1);
    return WithGenerator([&](std::mt19937& generator) { return distribution(generator); });
}

std::string Guid() {
    static std::mutex sourceMutex;
    static std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    {
        const std::scoped_lock lock(sourceMutex);
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            const std::uint32_t drawn = source();
            for (std::size_t j = 0; j < 4; ++j) {
                bytes[i + j] = static_cast<std::uint8_t>(drawn >> (8 * j));
            }
        }
    }
    // The high half of byte 6 holds the version, 4: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, the variant: 0xFF becomes 0xBF, so that digit is 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

} // namespace Engine::Random
