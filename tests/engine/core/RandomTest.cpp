/*
 * Draws a thousand identifiers, matches each against the version 4 form, and finds repeats by the
 * size of a set.
 */
#include "engine/core/Random.h"

#include <gmock/gmock.h>

#include <set>

TEST(Random, GuidsAreVersionFourAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid = Engine::Random::Guid();
        EXPECT_THAT(guid, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000);
}
