#include "kit/QxMersenneTwister.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>

#include <climits>
#include <numeric>
#include <random>

using testing::ElementsAre;

TEST(QxMersenneTwister, AgreesWithTheStandardLibrary) {
    for (const std::int32_t seed : {0, 5489, -1, INT_MIN}) {
        QxMersenneTwister ours(seed);
        std::mt19937 standard(static_cast<std::uint32_t>(seed));
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(ours.NextUInt32(), standard()) << "seed " << seed << ", output " << i;
        }
    }
}

TEST(QxMersenneTwister, SeedsFromKeysShorterAndLongerThanItsState) {
    EXPECT_EQ(QxMersenneTwister(std::array{0x123, 0x234, 0x345, 0x456}).NextUInt32(), 1067595299u);

    std::vector<std::int32_t> longKey(700);
    std::iota(longKey.begin(), longKey.end(), -350);
    EXPECT_EQ(QxMersenneTwister(longKey).NextUInt32(), 845161543u);
}

TEST(QxMersenneTwister, ScalesItsOutputsIntoEachRange) {
    // This seed starts with the outputs 3499211612 and 581869302.
    const auto fresh = [] { return QxMersenneTwister(5489); };
    EXPECT_EQ(fresh().NextDouble(), 0.8147236863931789);
    EXPECT_GT(fresh().NextDouble(true), fresh().NextDouble(false));
    EXPECT_DOUBLE_EQ(fresh().NextDoublePositive(), 0.8147236863931789);
    EXPECT_EQ(fresh().Next(), 1749605793);
    EXPECT_EQ(fresh().Next(-100, 100), 62);
    EXPECT_EQ(fresh().Next(0), 0);
    EXPECT_EQ(fresh().NextUInt32(1000), 814u);
    EXPECT_EQ(fresh().NextUInt32(0), 0u);
    EXPECT_EQ(fresh().NextUInt32(4000000000, 4000000100), 4000000081u);
    EXPECT_FLOAT_EQ(fresh().NextFloat(10, 20), 18.147237f);
    EXPECT_EQ(fresh().NextSign(), -1);

    std::array<std::uint8_t, 3> bytes{};
    fresh().NextBytes(bytes);
    EXPECT_THAT(bytes, ElementsAre(208, 231, 32));
}

TEST(QxMersenneTwister, RefusesImpossibleRangesAndAnEmptyKey) {
    QxMersenneTwister twister;
    EXPECT_THROW(twister.Next(-1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(twister.Next(3, 3), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(twister.Next(-1, INT_MAX), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(twister.NextUInt32(5, 5), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(QxMersenneTwister(std::vector<std::int32_t>()), Engine::IndexOutOfRangeError);
}
