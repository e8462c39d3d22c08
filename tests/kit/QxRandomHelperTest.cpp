#include "kit/QxRandomHelper.h"

#include "engine/core/Sequence.h"

#include <gmock/gmock.h>

#include <climits>
#include <map>
#include <thread>

using namespace QxRandomHelper;
using testing::_;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Key;
using testing::MatchesRegex;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

using Weights = std::map<char, int>;

/// How often each result comes up.
auto Shares(const auto& draw) {
    constexpr int Draws = 6000;
    Seed(1);
    std::map<decltype(draw()), double> shares;
    for (int i = 0; i < Draws; ++i) {
        shares[draw()] += 1.0 / Draws;
    }
    return shares;
}

auto Share(auto result, double share) {
    return Pair(result, DoubleNear(share, 0.02));
}

auto FailsWith(const char* message) {
    return ThrowsMessage<std::runtime_error>(StrEq(message));
}

/// Yields `*count` items, and leaves `next` for the walk after it.
Engine::Walk<int> WalkCount(int* count, int next) {
    for (int i = std::exchange(*count, next); i > 0; --i) {
        co_yield i;
    }
}

} // namespace

TEST(QxRandomHelper, DrawsWithinBoundsThatAreBothIncluded) {
    EXPECT_THAT(Shares([] { return Next(-1, 1); }), ElementsAre(Key(-1), Key(0), Key(1)));
    EXPECT_THAT(Shares([] { return static_cast<int>(Next(2.0f, 4.0f)); }), ElementsAre(Share(2, 0.5), Share(3, 0.5)));
    EXPECT_EQ(Next(5, 3), 5);
    EXPECT_EQ(Next(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_THAT(String(200), MatchesRegex("[0-9]{200}"));
    EXPECT_EQ(String(-1), "");
}

TEST(QxRandomHelper, ASeedFixesTheDrawsHoweverManyThreadsShareThem) {
    const auto drawAfter = [](int threadCount) {
        Seed(7);
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([=] {
                for (int draw = 0; draw < 20000 / threadCount; ++draw) {
                    Next();
                }
            });
        }
        threads.clear();
        return String(20);
    };
    EXPECT_EQ(drawAfter(4), drawAfter(1));
}

TEST(QxRandomHelper, ShufflesIntoEveryOrderAlike) {
    const auto shares = Shares([] {
        std::string letters = "abc";
        Shuffle(letters);
        return letters;
    });
    EXPECT_EQ(shares.size(), 6);
    EXPECT_THAT(shares, testing::Each(Share(_, 1 / 6.0)));
}

TEST(QxRandomHelper, PicksFromListsAndLazySequences) {
    int count = 2;
    const auto evenly = ElementsAre(Share(1, 0.5), Share(2, 0.5));
    EXPECT_THAT(Shares([] { return PickRandom(std::vector{1, 2}); }), evenly);
    EXPECT_THAT(Shares([&] { return PickRandom(Engine::Sequence<int>(WalkCount, &count, 2)); }), evenly);

    EXPECT_THAT([] { PickRandom(std::vector<int>()); }, FailsWith("you cant pick from an empty list"));
    EXPECT_THAT([&] { PickRandom(Engine::Sequence<int>(WalkCount, &count, 0)); }, FailsWith("pick random is broken"));
}

TEST(QxRandomHelper, PicksInProportionToWeight) {
    const Weights weights{{'a', 0}, {'b', 1}, {'c', 3}};
    const auto byWeight = ElementsAre(Share('b', 0.25), Share('c', 0.75));
    EXPECT_THAT(Shares([&] { return PickWeightedRandom(weights); }), byWeight);
    EXPECT_THAT(Shares([&] { return PickWeightedRandomWithFallback(weights); }), byWeight);

    // The second 'b' replaces the weight 5 by 1.
    const auto withRepeat = [] {
        return PickWeightedRandom(std::string("bcb"), [w = 7](char) mutable { return w -= 2; });
    };
    EXPECT_THAT(Shares(withRepeat), byWeight);
}

TEST(QxRandomHelper, WithoutAPositiveWeightOnlyTheFallbackPicks) {
    const Weights zeros{{'a', 0}, {'b', 0}};
    EXPECT_THAT([&] { PickWeightedRandom(zeros); }, FailsWith("this will not happen"));
    EXPECT_THAT(Shares([&] { return PickWeightedRandomWithFallback(zeros); }), ElementsAre(Key('a'), Key('b')));
    EXPECT_THAT([] { PickWeightedRandomWithFallback(Weights()); }, FailsWith("you cant pick from an empty list"));
}
