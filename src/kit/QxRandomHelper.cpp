/*
 * Maps the engine generator's draws onto inclusive ranges, digit strings and the bounded draw
 * behind the weighted picks.
 */
#include "kit/QxRandomHelper.h"

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

#include <limits>

namespace QxRandomHelper {
namespace {

constexpr int DrawCount = std::numeric_limits<int>::max();

} // namespace

void Seed(std::uint32_t seed) {
    Engine::Random::Seed(seed);
}

int Next(int min, int max) {
    // Computed in 64 bits because the span of two ints can overflow an int. For 1 to 6 it is 6,
    // and a draw of 13 gives 13 % 6 + 1 = 2.
    const std::int64_t span = std::int64_t{std::max(max, min)} - min + 1;
    return static_cast<int>(Engine::Random::Range(0, DrawCount) % span + min);
}

float Next(float min, float max) {
    return (max - min) * Next() + min;
}

float Next() {
    return Engine::Random::Range(0.0f, 1.0f);
}

std::string String(int len) {
    std::string digits;
    for (int i = 0; i < len; ++i) {
        digits += static_cast<char>(Next('0', '9'));
    }
    return digits;
}

int Detail::NextBelowWeightSum(std::int64_t sum) {
    if (sum > DrawCount) {
        throw Engine::ArgumentOutOfRangeError("the weights add up to more than can be drawn");
    }
    // A sum of 0 yields 0, which lets `DrawEntry` run past all zero weights to the end.
    return Next(0, sum > 0 ? static_cast<int>(sum) - 1 : 0);
}

} // namespace QxRandomHelper
