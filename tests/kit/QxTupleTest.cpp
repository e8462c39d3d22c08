/*
 * Checks that a tuple prints an empty optional as nothing, a bool as True and a nested tuple
 * inside its own brackets.
 */
#include "kit/QxTuple.h"

#include <gtest/gtest.h>

#include <optional>

TEST(QxTuple, PrintsEachFieldInItsOwnTextForm) {
    EXPECT_EQ((QxTuple{3, 4}.ToString()), "<3,4>");
    EXPECT_EQ((QxTuple{std::optional<int>(), "b"}.ToString()), "<,b>");
    EXPECT_EQ((QxTuple{QxTuple{1, 2, 3}, 0.5f, true, std::optional(7)}.ToString()), "<<1,2,3>,0.5,True,7>");
}
