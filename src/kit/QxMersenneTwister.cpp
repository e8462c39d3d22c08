/*
 * Generates pseudo-random 32-bit words and shapes them into integers, doubles, floats and signs.
 * The constructors fill the state mt, GenerateUInt32 hands out its words one by one, and
 * Regenerate renews the whole block once it is used up. Doubles go through Compute53BitRandom,
 * which takes two words, and Next is built on NextDouble. The number and order of words taken by
 * each call are therefore part of the reproducible sequence.
 */
#include "kit/QxMersenneTwister.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int M = 397;
constexpr std::uint32_t MatrixA = 0x9908B0DF;
constexpr std::uint32_t UpperMask = 0x80000000;
constexpr std::uint32_t LowerMask = 0x7FFFFFFF;
constexpr std::uint32_t TemperingMaskB = 0x9D2C5680;
constexpr std::uint32_t TemperingMaskC = 0xEFC60000;

constexpr double FiftyThreeBitsOf1s = 9007199254740991.0;
constexpr double Inverse53BitsOf1s = 1 / FiftyThreeBitsOf1s;
constexpr double OnePlus53BitsOf1s = FiftyThreeBitsOf1s + 1;
constexpr double InverseOnePlus53BitsOf1s = 1 / OnePlus53BitsOf1s;

constexpr int LargestInt = std::numeric_limits<int>::max();

std::uint32_t Mix(std::uint32_t word, std::uint32_t multiplier) {
    return (word ^ (word >> 30)) * multiplier;
}

double ScaleOutput(std::uint32_t output, std::uint32_t span) {
    // The divisor maps the largest output onto span itself: with a span of 10, 4294967295 gives
    // 10.
    return span == 0 ? 0 : output / (4294967295.0 / span);
}

} // namespace

QxMersenneTwister::QxMersenneTwister()
    : QxMersenneTwister(static_cast<std::int32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

QxMersenneTwister::QxMersenneTwister(std::int32_t seed) {
    mt[0] = seed;
    for (int i = 1; i < N; ++i) {
        mt[i] = Mix(mt[i - 1], 1812433253) + i;
    }
}

// The delegated constructor fills the state first, and the key is then mixed into it.
QxMersenneTwister::QxMersenneTwister(std::span<const std::int32_t> initKey) : QxMersenneTwister(19650218) {
    if (initKey.empty()) {
        throw Engine::IndexOutOfRangeError();
    }
    std::uint32_t i = 1;
    const auto stir = [&](std::uint32_t multiplier, std::uint32_t addend) {
        mt[i] = (mt[i] ^ Mix(mt[i - 1], multiplier)) + addend;
        if (++i == N) {
            // Word 0 takes over the last word, so that the next step, at index 1, still mixes in
            // its predecessor.
            mt[0] = mt[N - 1];
            i = 1;
        }
    };
    // Runs over the longer of state and key, so that every key value is used and every word from 1
    // on is stirred; a short key repeats.
    for (std::size_t step = 0; step < std::max(mt.size(), initKey.size()); ++step) {
        const auto j = static_cast<std::uint32_t>(step % initKey.size());
        stir(1664525, initKey[j] + j);
    }
    for (int step = 1; step < N; ++step) {
        // Unsigned negation wraps, so this subtracts the index. The argument is evaluated before
        // stir advances i.
        stir(1566083941, -i);
    }
    // A state of nothing but zeros would yield zeros forever; a fixed nonzero word rules that out.
    mt[0] = UpperMask;
}

int QxMersenneTwister::Next() {
    return Next(LargestInt);
}

int QxMersenneTwister::Next(int minValue, int maxValue) {
    // Taken in 64 bits, because a range such as -2000000000 to 2000000000 overflows an int. It is
    // then rejected as too wide.
    const std::int64_t span = std::int64_t{maxValue} - minValue;
    if (span <= 0 || span > LargestInt) {
        throw Engine::ArgumentOutOfRangeError();
    }
    return minValue + Next(static_cast<int>(span));
}

int QxMersenneTwister::Next(int maxValue) {
    if (maxValue < 0) {
        throw Engine::ArgumentOutOfRangeError();
    }
    // The fraction is cut off: a draw of 0.75 with a maxValue of 10 gives 7.
    return maxValue == 0 ? 0 : static_cast<int>(NextDouble() * maxValue);
}

double QxMersenneTwister::NextDouble() {
    return Compute53BitRandom(0, InverseOnePlus53BitsOf1s);
}

void QxMersenneTwister::NextBytes(std::span<std::uint8_t> buffer) {
    for (std::uint8_t& byte : buffer) {
        // Each byte goes through Next and so spends two words of the generator.
        byte = static_cast<std::uint8_t>(Next(256));
    }
}

std::uint32_t QxMersenneTwister::NextUInt32() {
    return GenerateUInt32();
}

std::uint32_t QxMersenneTwister::NextUInt32(std::uint32_t maxValue) {
    return static_cast<std::uint32_t>(ScaleOutput(GenerateUInt32(), maxValue));
}

std::uint32_t QxMersenneTwister::NextUInt32(std::uint32_t minValue, std::uint32_t maxValue) {
    if (maxValue <= minValue) {
        throw Engine::ArgumentOutOfRangeError();
    }
    return static_cast<std::uint32_t>(ScaleOutput(GenerateUInt32(), maxValue - minValue) + minValue);
}

double QxMersenneTwister::NextDouble(bool includeOne) {
    return includeOne ? Compute53BitRandom(0, Inverse53BitsOf1s) : NextDouble();
}

double QxMersenneTwister::NextDoublePositive() {
    // Rounding would carry the very largest draw just past 1.
    return std::min(Compute53BitRandom(0.5, Inverse53BitsOf1s), 1.0);
}

float QxMersenneTwister::NextSingle(bool includeOne) {
    return static_cast<float>(NextDouble(includeOne));
}

float QxMersenneTwister::NextSinglePositive() {
    return static_cast<float>(NextDoublePositive());
}

float QxMersenneTwister::NextFloat(float minValue, float maxValue) {
    return (maxValue - minValue) * NextSingle() + minValue;
}

float QxMersenneTwister::NextSign() {
    return Next(2) == 1 ? -1.0f : 1.0f;
}

// Works in place and in ascending order: from index 227 on, the word M places ahead wraps round to
// one already renewed, so the order affects the output.
void QxMersenneTwister::Regenerate() {
    for (int i = 0; i < N; ++i) {
        const std::uint32_t y = (mt[i] & UpperMask) | (mt[(i + 1) % N] & LowerMask);
        mt[i] = mt[(i + M) % N] ^ (y >> 1) ^ ((y & 1) != 0 ? MatrixA : 0);
    }
    mti = 0;
}

std::uint32_t QxMersenneTwister::GenerateUInt32() {
    if (mti == N) {
        Regenerate();
    }
    // The shifts and masks below scramble only the copy handed out; the stored word stays as
    // Regenerate needs it.
    std::uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & TemperingMaskB;
    y ^= (y << 15) & TemperingMaskC;
    return y ^ (y >> 18);
}

double QxMersenneTwister::Compute53BitRandom(double translate, double scale) {
    // 27 high bits and 26 low bits join into a whole number below 2 to the 53rd. The two draws are
    // separate statements to fix which comes first.
    const std::uint32_t high = GenerateUInt32() >> 5;
    const std::uint32_t low = GenerateUInt32() >> 6;
    return (high * 67108864.0 + low + translate) * scale;
}
