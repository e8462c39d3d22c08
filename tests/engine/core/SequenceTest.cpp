/*
 * Walks a coroutine through `Sequence`, which keeps the function with its arguments and runs it
 * only while someone iterates; the step counter makes that visible.
 */
#include "engine/core/Sequence.h"

#include <gmock/gmock.h>

#include <ranges>

using namespace Engine;
using testing::ElementsAre;

namespace {

static_assert(std::ranges::input_range<Sequence<int>>);

Walk<int> WalkDown(int from, int* steps) {
    // Part of the coroutine's body, so it throws at the first step of a walk and not when the
    // sequence is made.
    if (from < 0) {
        throw std::runtime_error("negative");
    }
    for (int i = from; i > 0; --i) {
        ++*steps;
        co_yield i;
    }
}

} // namespace

TEST(Sequence, IsLazyAndStartsAfreshEachTime) {
    int steps = 0;
    const Sequence<int> countdown(WalkDown, 3, &steps);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(*countdown.begin(), 3);
    // `begin` has run the walk just as far as its first value.
    EXPECT_EQ(steps, 1);
    // A new walk from 3, not the rest of the one begun above.
    EXPECT_THAT(countdown.ToVector(), ElementsAre(3, 2, 1));

    const Sequence<int> broken(WalkDown, -1, &steps);
    EXPECT_THROW(broken.ToVector(), std::runtime_error);
}
