#include "kit/QxCache.h"

#include "kit/QxRUCache.h"

#include <gtest/gtest.h>

#include <string>

TEST(QxCache, ComputesEachKeyOnceAndKeepsNoFailure) {
    int calls = 0;
    QxCache<int, int> sums([&](int n) {
        if (++calls == 1) {
            throw std::runtime_error("not yet");
        }
        return n == 0 ? 0 : n + sums.Get(n - 1);
    });
    EXPECT_THROW(sums.Get(100), std::runtime_error);
    EXPECT_EQ(sums.Get(100), 5050);
    EXPECT_EQ(sums.Get(50), 1275);
    EXPECT_EQ(calls, 102);

    sums.Clear();
    sums.Get(0);
    EXPECT_EQ(calls, 103);
}

TEST(QxRUCache, OverwritesInRotationWhateverWasUsed) {
    QxRUCache<char, int> cache(2);
    const auto missesOf = [&](std::string_view keys) {
        std::string misses;
        for (const char key : keys) {
            EXPECT_EQ(cache.Get(key, [&](char missed) { return -(misses += missed).back(); }), -key);
        }
        return misses;
    };
    EXPECT_EQ(missesOf("abacbacb"), "abcab");

    // Three entries have been replaced, so the second slot is next.
    cache.Clear();
    EXPECT_EQ(missesOf("abcab"), "abcb");
    EXPECT_THROW((QxRUCache<int, int>(0)), Engine::ArgumentOutOfRangeError);
}
