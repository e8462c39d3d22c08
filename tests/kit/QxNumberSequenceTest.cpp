#include "kit/QxNumberSequence.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>

#include <climits>

using namespace QxNumberSequence;
using testing::ElementsAre;
using testing::FloatEq;

TEST(QxNumberSequence, SpreadsItsPointsFromEndToEnd) {
    EXPECT_THAT(FromTo(0, 1, 5).ToVector(), ElementsAre(0, 0.25, 0.5, 0.75, 1));
    EXPECT_THAT(FromTo(0, 1, 2).ToVector(), ElementsAre(0, 1));
    EXPECT_THAT(FromTo(0, 1, 1).ToVector(), ElementsAre(0));
    EXPECT_THAT(FromTo(0, 1, INT_MIN).ToVector(), ElementsAre(1));
    EXPECT_THAT(FromToDelta(0, 1, 0.3f).ToVector(), ElementsAre(0, FloatEq(1 / 3.0f), FloatEq(2 / 3.0f), 1));
    EXPECT_THROW(FromToDelta(0, 1, 0).ToVector(), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(FromToDelta(1, 1, 0).ToVector(), Engine::ArgumentOutOfRangeError);
}
