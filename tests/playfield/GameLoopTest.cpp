#include "playfield/GameLoop.h"

#include <gmock/gmock.h>

TEST(GameLoop, TakesTheDirectionNearestByAngle) {
    EXPECT_EQ(GameLoop::FindNearestByAngle({1, 0.17f}), (Vector2i{1, 0}));
}
