#include "app/scenes/BoardScene.h"

#include <gmock/gmock.h>

TEST(Board, Builds) {}
