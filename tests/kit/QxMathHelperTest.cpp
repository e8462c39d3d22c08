#include "kit/QxMathHelper.h"

#include "engine/core/Errors.h"
#include "kit/QxRectExtension.h"
#include "support/Matchers.h"

#include <climits>

using namespace QxMathHelper;
using Engine::Vec2;
using Engine::Vec3;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Optional;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(QxMathHelper, WrapsIntegersUpwardsButFloatsTowardsZero) {
    EXPECT_THAT((std::array{Mod(-1, 5), Mod(-10, 5), Mod(7, 5), Mod(INT_MIN, INT_MAX)}),
                ElementsAre(4, 0, 2, INT_MAX - 1));
    EXPECT_EQ(Mod(-7.5f, 2.0f), -1.5f);
    EXPECT_THAT([] { Mod(1, -2); }, ThrowsMessage<Engine::ArgumentError>(StrEq("mod -2 is not allowed")));

    std::vector list{10, 20, 30};
    EXPECT_THAT((std::array{GetWrapped(list, -1), GetWrapped(list, 0), GetWrapped(list, 7)}), ElementsAre(30, 10, 20));
    list.clear();
    EXPECT_THROW(GetWrapped(list, 0), Engine::ArgumentError);
}

TEST(QxMathHelper, RoundsMapsAndMovesNumbers) {
    EXPECT_THAT((std::array{Round(2.5f, 0), Round(3.5f, 0), Round(-2.5f, 0), Round(1.25f, 1), Round(1260, -2)}),
                ElementsAre(2, 4, -2, 1.2f, FloatEq(1300)));
    EXPECT_EQ(MapIntoRange(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150);
    EXPECT_EQ(MapIntoRange(-3.0, 0.0, 10.0, 100.0, 200.0), 100);
    EXPECT_EQ(MapIntoRange(1e9 + 3, 1e9, 1e9 + 4, 8.0f, 0.0f), 2);
    EXPECT_EQ(MapIntoRange(5.0f, 1.0f, 1.0f, 100.0f, 200.0f), 100);
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(10, 0, 3), 0);
}

TEST(QxMathHelper, ValueSequencesAlwaysEndOnTheirMaximum) {
    EXPECT_THAT(EnumValuesBetween(0, 1, 0.5f).ToVector(), ElementsAre(0, 0.5, 1));
    EXPECT_THAT(EnumValuesFromTo(0, 1, 0.5f).ToVector(), ElementsAre(0, 0.5, 1, 1));
    EXPECT_THAT(EnumValuesBetween(2, 1, 0.5f).ToVector(), ElementsAre(1));
    EXPECT_THAT(EnumValuesFromTo(1, 1, 0.5f).ToVector(), ElementsAre(1));
    EXPECT_THAT(EnumValuesBetween(1e8f, 2e8f, 1).ToVector(), ElementsAre(1e8f, 2e8f));

    const auto stuck = EnumValuesBetween(0, 1, 0);
    EXPECT_THAT([&] { stuck.ToVector(); }, ThrowsMessage<Engine::ArgumentError>(StrEq("delta <= 0")));
}

TEST(QxMathHelper, IntersectsLinesAndSegments) {
    EXPECT_THAT(IntersectLines({1, 1}, {5, 3}, {2, 4}, {4, 0}, true), Optional(Vec2(3, 2)));
    EXPECT_FALSE(IntersectLines({0, 0}, {1, 1}, {2, 0}, {3, 1}, false));
    EXPECT_THAT(IntersectLines({0, 0}, {1, 0}, {2, -1}, {2, 1}, false), Optional(Vec2(2, 0)));
    EXPECT_FALSE(IntersectLines({0, 0}, {1, 0}, {2, -1}, {2, 1}, true));
    EXPECT_FALSE(IntersectLines({2, -1}, {2, 1}, {0, 0}, {1, 0}, true));
    EXPECT_FALSE(IsPointOnLine({1, 1}, {1, 1}, {1, 1}));
}

TEST(QxMathHelper, CrossesARectangleEdgeByEdge) {
    const Engine::Rect rect{{1, 1}, {2, 2}};
    EXPECT_THAT(IntersectLineRect({4, 4}, {0, 0}, rect), ElementsAre(Vec2(1), Vec2(3), Vec2(1), Vec2(3)));
    int side = -1;
    for (int expected = 0; const Vec2 outward : {Vec2(-1, 0), Vec2(0, 1), Vec2(1, 0), Vec2(0, -1)}) {
        EXPECT_THAT(IntersectLineRect(Vec2(2), Vec2(2) + outward * 2.0f, rect, side), Optional(Vec2(2) + outward));
        EXPECT_EQ(side, expected++);
    }
    EXPECT_FALSE(IntersectLineRect({2, 2}, {2.5, 2}, rect, side));
    EXPECT_EQ(side, 0);

    EXPECT_TRUE(QxRectExtension::ContainsOther(rect, rect));
    EXPECT_FALSE(QxRectExtension::ContainsOther(rect, {{2, 2}, {1, 2}}));
}

TEST(QxMathHelper, MeasuresToTheNearestPointOfAShape) {
    EXPECT_FLOAT_EQ(MinDistanceToLine({9, 4, 4}, {0, 1, 0}, {2, 0, 0}), 5);
    EXPECT_FLOAT_EQ(MinDistanceToLineSegment({1, 1}, {5, 1}, {2, 3}), 2);
    EXPECT_FLOAT_EQ(MinDistanceToLineSegment({1, 1}, {5, 1}, {8, 5}), 5);
    EXPECT_FLOAT_EQ(MinDistanceToLineSegment({1, 1}, {1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(MinDistanceToAABB({5, -4, 1}, Vec3(0), Vec3(2)), 5);
    EXPECT_EQ(MinDistanceToAABB(Vec3(1), Vec3(0), Vec3(2)), 0);
}

TEST(QxMathHelper, AGradientRampsAcrossItsLineAndIgnoresHeight) {
    for (const auto& [y, expected] : {std::pair{1.0f, 0.5f}, {2, 0.25}, {9, 0}, {0, 0.75}, {-9, 1}}) {
        EXPECT_FLOAT_EQ(Gradient({0, 1, 0}, Engine::Right, Engine::Up, 2, {7, y, 5}), expected) << y;
    }
}

TEST(QxMathHelper, TurnsDirections) {
    EXPECT_FLOAT_EQ(CalcAngleBetweenCCW360(Engine::Right, Engine::Up, Engine::Forward), 270);
    EXPECT_FLOAT_EQ(CalcAngleBetweenCCW360(Engine::Right, Engine::Up, -Engine::Forward), 90);
    EXPECT_THAT(RotateVectorAroundAxis(Engine::Right, {0, 0, 3}, 90), IsNear(Engine::Up));
    for (const Vec3 normal : {Engine::Right, Engine::Forward, Engine::Normalized(Vec3(1, -2, 3))}) {
        const Vec3 across = GetRandomOrthogonalUnitVector(normal);
        EXPECT_NEAR(glm::dot(across, normal), 0, 1e-5);
        EXPECT_NEAR(glm::length(across), 1, 1e-5);
    }
}
