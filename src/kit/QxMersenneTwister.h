#pragma once

#include <array>
#include <cstdint>
#include <span>

/// MT19937, for code that needs a reproducible sequence of its own. Belongs to one thread at a time.
/// A negative bound, or an empty or reversed range, is an `ArgumentOutOfRangeError`.
class QxMersenneTwister {
public:
    /// Seeded from the clock.
    QxMersenneTwister();
    explicit QxMersenneTwister(std::int32_t seed);
    /// The key needs at least one value.
    explicit QxMersenneTwister(std::span<const std::int32_t> initKey);
    virtual ~QxMersenneTwister() = default;

    /// From 0, or `minValue`, up to but not including `maxValue`; 0 for a bound of 0.
    virtual int Next();
    virtual int Next(int minValue, int maxValue);
    virtual int Next(int maxValue);

    /// In [0, 1).
    virtual double NextDouble();
    virtual void NextBytes(std::span<std::uint8_t> buffer);

    /// Unlike `Next`, these can reach `maxValue` itself, though only from the one largest output.
    virtual std::uint32_t NextUInt32();
    virtual std::uint32_t NextUInt32(std::uint32_t maxValue);
    virtual std::uint32_t NextUInt32(std::uint32_t minValue, std::uint32_t maxValue);

    double NextDouble(bool includeOne);
    /// In (0, 1].
    double NextDoublePositive();

    /// The draws of doubles, rounded; the rounding can give 1.
    float NextSingle(bool includeOne = false);
    float NextSinglePositive();
    float NextFloat(float minValue, float maxValue);

    /// 1 or -1.
    float NextSign();

private:
    static constexpr int N = 624;

    void Regenerate();
    std::uint32_t GenerateUInt32();
    double Compute53BitRandom(double translate, double scale);

    std::array<std::uint32_t, N> mt;
    /// The next word of `mt` to hand out.
    int mti = N;
};
