/*
 * Checks three separate rules of the game: snapping a drag to a direction, judging whether a line
 * of pieces can move, and failing a reload when no match is open.
 */
#include "playfield/GameLoop.h"

#include "playfield/Data.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

Engine::Vec2 AtDegrees(float degrees) {
    const float radians = degrees * 3.14159265f / 180;
    return {std::cos(radians), std::sin(radians)};
}

class Line : public EngineTest {
protected:
    /// One view a letter: "A" of player 0, "B" of player 1.
    std::vector<Engine::Ref<Piece>> Of(std::string_view sides) {
        std::vector<Engine::Ref<Piece>> line;
        for (const char side : sides) {
            line.push_back(Spawn<Piece>());
            line.back()->IsPlayer0 = side == 'A';
        }
        return line;
    }
};

} // namespace

TEST(GameLoop, TakesTheDragDirectionNearestByAngle) {
    const std::pair<float, Vector2i> cases[] = {
        {10, {1, 0}}, {40, {1, 1}}, {170, {-1, 0}}, {-100, {0, -1}}, {230, {-1, -1}}};
    // Diagonals count as directions too: 40 degrees is 5 from the diagonal but 40 from the right,
    // and 230 is nearest to 225.
    for (const auto& [degrees, expected] : cases) {
        EXPECT_EQ(GameLoop::FindNearestByAngle(AtDegrees(degrees)), expected) << degrees << " degrees";
    }
}

TEST_F(Line, MovesInThePreviewOnlyWhenEveryRunOutnumbersTheNext) {
    const std::pair<std::string_view, bool> cases[] = {{"", false},   {"A", true},     {"AAB", true},  {"AAABBA", true},
                                                       {"AB", false}, {"AABA", false}, {"AABB", false}};
    // AAABBA moves because its runs shrink strictly, 3, 2, 1. AABA fails on its last two runs, 1
    // and 1, and an empty line does not move.
    for (const auto& [sides, movable] : cases) {
        EXPECT_EQ(GameLoop::CanMoveLine(Of(sides)), movable) << sides;
    }
}

TEST_F(Line, ReloadingTheMatchWithNoneOpenFailsAtOnce) {
    const Engine::Ref<Data> data = Spawn<Data>();
    std::string failure;
    // No frame is run, so the handler must be called before this statement ends.
    data->ReloadRunningGame().Catch([&](const Engine::Failure& why) { failure = why.Message(); });
    EXPECT_EQ(failure, "No running game loaded");
}
