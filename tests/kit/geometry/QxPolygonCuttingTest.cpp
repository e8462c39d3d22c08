/*
 * Checks how triangles are cut by a line, clipped to a rectangle and merged again along shared
 * edges. Small shapes pin the exact corners and their order, while random ones are judged by area
 * alone: the pieces go to TotalArea, which adds up the OutlineArea of each. Cutting may neither
 * lose nor invent surface, so that sum must match the area of the triangle or its known overlap
 * with the rectangle.
 */
#include "kit/geometry/QxPolygonMath.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Engine::Vec2;
using QxPolygonMath::Polygon;
using QxPolygonMath::Triangle;
using testing::ElementsAre;

/// Measured from the first corner, so that small pieces far from the origin keep their precision.
float OutlineArea(const std::vector<Vec2>& points) {
    float twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i] - points[0];
        const Vec2 b = points[(i + 1) % points.size()] - points[0];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Each piece counts with its absolute area, so pieces of opposite winding cannot cancel out, and
// pieces that overlap push the sum too high.
float TotalArea(const std::vector<Polygon>& pieces) {
    float sum = 0;
    for (const Polygon& piece : pieces) {
        sum += OutlineArea(piece.Points);
    }
    return sum;
}

TEST(QxPolygonCuttingTest, ACutAcrossTwoEdgesGivesAQuadrilateralAndATriangle) {
    const Triangle tri({0, 0}, {2, 0}, {0, 2});
    // The line x = 1 meets the bottom edge at (1, 0) and the slanted edge at (1, 1). The two
    // pieces have areas of 1.5 and 0.5.
    const auto pieces = QxPolygonMath::CutPolygonWithLine(tri, {1, -1}, {1, 3}, 0.001f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_THAT(pieces[0].Points, ElementsAre(Vec2(0, 0), Vec2(0, 2), Vec2(1, 1), Vec2(1, 0)));
    EXPECT_THAT(pieces[1].Points, ElementsAre(Vec2(1, 0), Vec2(1, 1), Vec2(2, 0)));

    // A line through a corner crosses only the opposite edge, here at (1, 1), so both pieces are
    // triangles that share that corner.
    const auto throughCorner = QxPolygonMath::CutPolygonWithLine(tri, {0, 0}, {1, 1}, 0.001f);
    ASSERT_EQ(throughCorner.size(), 2u);
    EXPECT_THAT(throughCorner[0].Points, ElementsAre(Vec2(0, 0), Vec2(1, 1), Vec2(0, 2)));
    EXPECT_THAT(throughCorner[1].Points, ElementsAre(Vec2(0, 0), Vec2(1, 1), Vec2(2, 0)));

    // The triangle ends at x = 2, so the line misses it. A miss returns the whole triangle as the
    // single piece, not an empty list.
    const auto missed = QxPolygonMath::CutPolygonWithLine(tri, {5, -1}, {5, 3}, 0.001f);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].Points, tri.Points);
}

TEST(QxPolygonCuttingTest, TheCuttingLineRunsOnForEver) {
    // A cut given by a tiny segment far from the triangle still splits it.
    const Triangle tri({0, 0}, {100, 0}, {0, 100});
    // The segment is 0.01 long and lies 400 above the top corner, yet its line x = 50 divides the
    // area of 5000.
    const auto pieces = QxPolygonMath::CutPolygonWithLine(tri, {50, 500}, {50, 500.01f}, 0.001f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(TotalArea(pieces), 5000, 0.5f);
}

TEST(QxPolygonCuttingTest, ClippingToARectangle) {
    using QxPolygonMath::IntersectPolygonWithAABB;
    // Two points enclose nothing and give no pieces, even though both lie within the rectangle,
    // which is written as position and size.
    EXPECT_TRUE(IntersectPolygonWithAABB({{0, 0}, {1, 1}}, {{0, 0}, {2, 2}}, 0.001f, 100).empty());
    EXPECT_TRUE(IntersectPolygonWithAABB({{5, 5}, {6, 5}, {6, 6}}, {{0, 0}, {2, 2}}, 0.001f, 100).empty());

    // (0.5, 0) lies on a straight edge, so its survival shows that an outline wholly inside comes
    // back unsimplified. Points on the lower borders count as inside.
    const std::vector<Vec2> inside{{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}};
    const auto copy = IntersectPolygonWithAABB(inside, {{0, 0}, {2, 2}}, 0.001f, 100);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].Points, inside);

    // The upper border is not inside, so this one is cut, and the result is simplified.
    const std::vector<Vec2> touching{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    const auto cut = IntersectPolygonWithAABB(touching, {{0, 0}, {2, 2}}, 0.001f, 100);
    EXPECT_NEAR(TotalArea(cut), 1, 1e-4f);

    // The square runs from -1 to 1 and the rectangle from 0 to 2, so they share a unit square. The
    // number of pieces is left open.
    const auto quarter = IntersectPolygonWithAABB({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{0, 0}, {2, 2}}, 0.001f, 100);
    ASSERT_FALSE(quarter.empty());
    EXPECT_NEAR(TotalArea(quarter), 1, 1e-4f);
    for (const Polygon& piece : quarter) {
        for (const Vec2 p : piece.Points) {
            EXPECT_TRUE(p.x >= -1e-4f && p.x <= 1 + 1e-4f && p.y >= -1e-4f && p.y <= 1 + 1e-4f);
        }
    }
}

TEST(QxPolygonCuttingTest, ASmallRectangleInsideATriangleIsTheResult) {
    // No corner of the triangle lies in the rectangle, so a test of the triangle's corners alone
    // would find no overlap here.
    const auto pieces =
        QxPolygonMath::IntersectPolygonWithAABB({{0, 0}, {10, 0}, {0, 10}}, {{2, 2}, {0.02f, 0.02f}}, 0.001f, 100);
    ASSERT_EQ(pieces.size(), 1u);
    // Simplifying may trade a corner for a point of an edge within the tolerance.
    const auto near = [](Vec2 corner) {
        return testing::AllOf(testing::Field(&Vec2::x, testing::FloatNear(corner.x, 0.001f)),
                              testing::Field(&Vec2::y, testing::FloatNear(corner.y, 0.001f)));
    };
    // Neither the starting corner nor the winding is fixed, hence the unordered match.
    EXPECT_THAT(pieces[0].Points,
                testing::UnorderedElementsAre(near({2, 2}), near({2, 2.02f}), near({2.02f, 2.02f}), near({2.02f, 2})));
}

TEST(QxPolygonCuttingTest, CuttingAndClippingConserveArea) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-5, 5);
    for (int round = 0; round < 30; ++round) {
        const Triangle tri({coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
                           {coordinate(random), coordinate(random)});
        // Thin triangles are skipped, which leaves fewer than thirty rounds checked whenever one
        // turns up.
        if (std::abs(tri.Area()) < 0.5f) {
            continue;
        }
        // The line may miss the triangle. The check still holds then, because the single piece has
        // the full area.
        const Vec2 l0(coordinate(random), coordinate(random));
        const Vec2 l1(coordinate(random), coordinate(random));
        EXPECT_NEAR(TotalArea(QxPolygonMath::CutPolygonWithLine(tri, l0, l1, 0.0001f)), std::abs(tri.Area()), 1e-3f)
            << "round " << round;

        // The four quarters about a point together hold the whole triangle.
        const Vec2 c(coordinate(random) * 0.2f, coordinate(random) * 0.2f);
        // Corners stay within 5 of the origin and c within 1, so quarters of side 20 reach at
        // least 19 each way and leave nothing uncovered.
        float clipped = 0;
        for (const Engine::Rect quarter :
             {Engine::Rect{{c.x - 20, c.y - 20}, {20, 20}}, Engine::Rect{{c.x, c.y - 20}, {20, 20}},
              Engine::Rect{{c.x - 20, c.y}, {20, 20}}, Engine::Rect{c, {20, 20}}}) {
            clipped += TotalArea(QxPolygonMath::IntersectPolygonWithAABB(tri.Points, quarter, 0.0001f, 1000));
        }
        EXPECT_NEAR(clipped, std::abs(tri.Area()), 2e-3f) << "round " << round;
    }
}

TEST(QxPolygonCuttingTest, CollapsingMergesAlongSharedEdges) {
    const Triangle a({0, 0}, {1, 0}, {1, 1});
    const Triangle b({0, 0}, {1, 1}, {0, 1});
    EXPECT_EQ(QxPolygonMath::CollapseTriangles({a}, 0.001f, 5)[0].Points, a.Points);

    // The two halves of the unit square share the diagonal. A last argument of 2 lets them merge,
    // and 1 below keeps them apart.
    const auto merged = QxPolygonMath::CollapseTriangles({a, b}, 0.001f, 2);
    ASSERT_EQ(merged.size(), 1u);
    // The shared edge is the closing one, so the new corner goes to the front.
    EXPECT_THAT(merged[0].Points, ElementsAre(Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)));

    const auto apart = QxPolygonMath::CollapseTriangles({a, b}, 0.001f, 1);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[1].Points, b.Points);

    // This triangle touches the first one only at (1, 1). A common corner is not a common edge, so
    // both remain.
    const Triangle corner({1, 1}, {2, 1}, {2, 2});
    EXPECT_EQ(QxPolygonMath::CollapseTriangles({a, corner}, 0.001f, 10).size(), 2u);
}

TEST(QxPolygonCuttingTest, AThinTriangleIsReportedAndDropped) {
    LogCapture log;
    const Triangle a({0, 0}, {1, 0}, {1, 1});
    // The sliver shares the bottom edge, but its third corner is only 0.005 off that edge, half
    // the tolerance of 0.01.
    const Triangle sliver({0, 0}, {1, 0}, {0.5f, -0.005f});
    const auto merged = QxPolygonMath::CollapseTriangles({a, sliver}, 0.01f, 10);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Points, a.Points);
    // The message is compared letter for letter, so its spelling must change here and in the kit
    // together.
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre("this should not happend"));
}

} // namespace
