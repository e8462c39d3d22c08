/*
 * Checks that substring counting includes overlaps and rejects an empty pattern, and that the hash
 * yields fixed values.
 */
#include "kit/QxStringExtension.h"

#include "engine/core/Errors.h"

#include <gtest/gtest.h>

using namespace QxStringExtension;

TEST(QxStringExtension, CountsOverlappingOccurrences) {
    // Matches start at 0, 1 and 4, so the search resumes one character after each match.
    EXPECT_EQ(CountSubstring("aaabaa", "aa"), 3);
    EXPECT_EQ(CountSubstring("", "x"), 0);
    EXPECT_THROW(CountSubstring("a", ""), Engine::ArgumentError);
}

TEST(QxStringExtension, HashesUtf16UnitsToFixedValues) {
    EXPECT_EQ(CalculateHashKnuth(""), 3074457345618258791u);
    EXPECT_EQ(CalculateHashKnuth("abc"), 5237964368772089671u);
    EXPECT_EQ(CalculateHashKnuth("é😀"), 1480294282853552269u);
}
