/*
 * Checks the polygon and triangle types of the kit and the free functions around them: hulls,
 * simplification, winding, containment and triangulation. Fixed shapes pin exact results and edge
 * cases, and seeded random shapes check properties that must hold for any input. Triangulations
 * are judged by passing their triangles to Area and comparing the sum with a known value or with
 * OutlineArea. One test sets a global hook for triangulation and has to clear it again, since the
 * other tests share it.
 */
#include "kit/geometry/QxPolygonMath.h"

#include "engine/core/Errors.h"
#include "engine/graphics/Gizmos.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

using Engine::Vec2;
using QxPolygonMath::Polygon;
using QxPolygonMath::Triangle;
using testing::ElementsAre;

// Absolute areas make the winding irrelevant. Triangles that overlap are counted twice, so a sum
// that is right also speaks against overlaps.
float Area(const std::vector<Triangle>& tris) {
    return std::accumulate(tris.begin(), tris.end(), 0.0f,
                           [](float sum, const Triangle& t) { return sum + std::abs(t.Area()); });
}

/// The area of an outline by the shoelace formula, whatever its winding.
float OutlineArea(const std::vector<Vec2>& points) {
    float twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        // The modulo pairs the last corner with the first and so closes the outline.
        const Vec2 b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    // Parts of opposite winding cancel before the absolute value is taken: a bow tie gives 0. The
    // result is an enclosed area only for outlines that do not cross themselves.
    return std::abs(twice) / 2;
}

TEST(QxPolygonMathTest, CornersWrapAndEdgesCloseTheOutline) {
    const Polygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Indices wrap both ways. A bare remainder would not do, as -1 % 4 is -1 in C++ and not 3.
    EXPECT_EQ(square.Get(-1), Vec2(0, 1));
    EXPECT_EQ(square.Get(4), Vec2(0, 0));
    EXPECT_EQ(square.Get(-4), Vec2(0, 0));
    // The second coordinate of the plane becomes z, and y is 0.
    EXPECT_EQ(square.Get3D(2), Engine::Vec3(1, 0, 1));
    EXPECT_EQ(square.Bounds, (Engine::Rect{{0, 0}, {1, 1}}));

    const Triangle tri({0, 0}, {2, 0}, {0, 1});
    std::vector<QxPolygonMath::Edge> edges = tri.EnumEdges().ToVector();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[2].a, Vec2(0, 1));
    EXPECT_EQ(edges[2].b, Vec2(0, 0));
    // A single corner still has one edge, the one that closes the outline onto itself.
    EXPECT_EQ(Polygon({{3, 3}}).EnumEdges().ToVector().size(), 1u);

    // The corners are given against the direction of the outline, so an edge matches either way
    // round.
    EXPECT_TRUE(tri.HasEdge({0, 1}, {2, 0}, 0));
    EXPECT_FALSE(tri.HasEdge({0, 1}, {2, 0.01f}, 0.001f));
    // A distance equal to the tolerance still matches.
    EXPECT_TRUE(tri.HasEdge({0, 1}, {2, 0.01f}, 0.01f));
    EXPECT_EQ(tri.MinEdgePointsDistance(tri.EnumEdges()), 0);
    EXPECT_THROW(Polygon(std::vector<Vec2>{}), Engine::ArgumentError);
}

TEST(QxPolygonMathTest, ScaleWorksAboutTheCentreOfTheBounds) {
    Polygon square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The centre is (1, 1), so 0 moves to -1 and 2 moves to 3. Bounds must be updated along with
    // the points.
    square.Scale(2);
    EXPECT_EQ(square.Bounds, (Engine::Rect{{-1, -1}, {4, 4}}));
    // A factor of 0 folds the corners onto the centre, which the first scaling left at (1, 1), and
    // keeps their number.
    square.Scale(0);
    EXPECT_THAT(square.Points, ElementsAre(Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(1, 1)));
    // Each corner is followed by a separator, the last one included.
    EXPECT_EQ(Triangle({0, 0}, {1, 0}, {0, 1}).ToString(), "(0.0, 0.0) | (1.0, 0.0) | (0.0, 1.0) | ");
}

TEST(QxPolygonMathTest, TrianglesKnowTheirAreaAndRefuseAPoint) {
    // The sign tells the winding: positive for counter-clockwise, negative for clockwise. Corners
    // on one line are accepted and give 0.
    EXPECT_FLOAT_EQ(Triangle({0, 0}, {1, 0}, {0, 1}).Area(), 0.5f);
    EXPECT_FLOAT_EQ(Triangle({0, 0}, {0, 1}, {1, 0}).Area(), -0.5f);
    EXPECT_FLOAT_EQ(Triangle({0, 0}, {1, 0}, {2, 0}).Area(), 0);
    EXPECT_THROW(
        {
            try {
                // Only corners that practically coincide are refused, here 0.0000005 apart. The
                // inner catch checks the text and throws again, so that the outer check still sees
                // the type.
                Triangle({0, 0}, {0.0000005f, 0}, {0, 0.0000005f});
            } catch (const Engine::ArgumentError& e) {
                EXPECT_STREQ(e.what(), "this is not a triangle, this is crap");
                throw;
            }
        },
        Engine::ArgumentError);
    const Triangle tri({0, 0}, {4, 0}, {0, 3});
    // This position is the mean of the corners, (0 + 4 + 0) / 3 and (0 + 0 + 3) / 3, not the
    // centre of the circle through them, which would be (2, 1.5).
    EXPECT_EQ(tri.EnclosingSpherePosition, Vec2(4.0f / 3, 1));
    EXPECT_EQ(tri.OtherPoint({4, 0}, {0, 0}, 0), Vec2(0, 3));
}

TEST(QxPolygonMathTest, TrianglesContainTheirOutlineForEitherWinding) {
    struct Case {
        Vec2 Point;
        bool IsContained;
    };
    // The slanted edge is x + y = 13. (6.5, 6.5) lies exactly on it and counts as inside, while
    // (6.51, 6.51) adds up to 13.02 and is out.
    const Case cases[] = {
        {{6, 0}, true},         {{0, 6}, true},         {{6.5f, 6.5f}, true}, {{13, 0}, true}, {{3, 3}, true},
        {{6, -0.0001f}, false}, {{-0.0001f, 6}, false}, {{14, 0}, false},     {{7, 7}, false}, {{6.51f, 6.51f}, false},
    };
    const Triangle counter({0, 0}, {13, 0}, {0, 13});
    const Triangle clockwise({0, 0}, {0, 13}, {13, 0});
    for (const Case& c : cases) {
        EXPECT_EQ(counter.Contains(c.Point), c.IsContained) << c.Point.x << ", " << c.Point.y;
        EXPECT_EQ(clockwise.Contains(c.Point), c.IsContained) << c.Point.x << ", " << c.Point.y;
    }
    const Triangle flat({0, 0}, {1, 0}, {2, 0});
    // A flat triangle contains points of its whole line, even (5, 0) beyond its end at x = 2.
    EXPECT_TRUE(flat.Contains({5, 0}));
    EXPECT_FALSE(flat.Contains({1, 0.1f}));
}

TEST(QxPolygonMathTest, OverlapNeedsACornerInside) {
    const Triangle up({0, 2}, {-1.732f, -1}, {1.732f, -1});
    const Triangle down({0, -2}, {1.732f, 1}, {-1.732f, 1});
    // The two form a six-pointed star: they share a hexagon, but no corner of one lies in the
    // other, so this counts as no overlap.
    EXPECT_FALSE(up.Overlaps(down));
    const Triangle inner({0, 0.5f}, {-0.3f, -0.2f}, {0.3f, -0.2f});
    EXPECT_TRUE(up.Overlaps(inner));
    // No corner of the outer triangle lies in the inner one, so the corners must be tried both
    // ways round.
    EXPECT_TRUE(inner.Overlaps(up));

    const QxPolygonMath::TriangleSoup star({up});
    EXPECT_FALSE(star.Overlaps(QxPolygonMath::TriangleSoup({down})));
    // One overlapping pair is enough, although the first triangle of the other soup does not
    // overlap. An empty soup overlaps nothing.
    EXPECT_TRUE(star.Overlaps(QxPolygonMath::TriangleSoup({down, inner})));
    EXPECT_FALSE(star.Overlaps(QxPolygonMath::TriangleSoup({})));
}

TEST(QxPolygonMathTest, OutlinesAreDrawnInTheHorizontalPlane) {
    // Drops lines that earlier tests may have left, so that the count of three below holds.
    Engine::Gizmos::Take();
    Triangle({0, 0}, {1, 0}, {0, 1}).DrawAsGizmos({0, 5, 0}, Engine::Colors::Red);
    const auto lines = Engine::Gizmos::Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].From, Engine::Vec3(0, 5, 0));
    // The offset lifts the outline to y = 5, and the corners spread over x and z.
    EXPECT_EQ(lines[0].To, Engine::Vec3(1, 5, 0));
    EXPECT_EQ(lines[2].To, Engine::Vec3(0, 5, 0));
    EXPECT_EQ(lines[1].Tint, Engine::Colors::Red);
}

TEST(QxPolygonMathTest, ConvexHullWalksCounterClockwiseFromACorner) {
    using QxPolygonMath::ConvexHull;
    // Three points come back as given, here even clockwise.
    EXPECT_THAT(ConvexHull({{0, 0}, {0, 1}, {1, 0}}, 0), ElementsAre(Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)));
    // From four points on, the inner point is dropped and the rest are sorted counter-clockwise.
    // The next case also drops (1, 0), which lies in the middle of an edge.
    EXPECT_THAT(ConvexHull({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 0.5f}}, 0),
                ElementsAre(Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)));
    EXPECT_THAT(ConvexHull({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 0),
                ElementsAre(Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)));
    // A start in the middle of an edge would come round to the bottom corner a second time.
    EXPECT_THAT(ConvexHull({{0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0),
                ElementsAre(Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)));
    // (0, 2) and (0, 0) are equally far left, and the hull starts from the one that comes first in
    // the input.
    EXPECT_EQ(ConvexHull({{0, 2}, {1, 1}, {2, 0}, {0, 0}, {2, 2}}, 0).front(), Vec2(0, 2));
}

TEST(QxPolygonMathTest, ConvexHullEnclosesRandomPointsWithoutRepeats) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    for (int round = 0; round < 50; ++round) {
        // Between 4 and 23 points, which stays clear of the three-point case that keeps the
        // winding of its input.
        std::vector<Vec2> points(4 + round % 20);
        for (Vec2& p : points) {
            // Whole coordinates produce repeated points and points in line, the hard cases for a
            // hull. They also keep the products below exact in a float, so the comparison with 0
            // needs no tolerance.
            p = {std::round(coordinate(random)), std::round(coordinate(random))};
        }
        const std::vector<Vec2> hull = QxPolygonMath::ConvexHull(points, 0);
        // IsClockwise is true for a line without area, so hulls that collapse to a line are
        // exempted.
        EXPECT_FALSE(QxPolygonMath::IsClockwise(hull) && OutlineArea(hull) > 0);
        for (std::size_t i = 0; i < hull.size(); ++i) {
            for (std::size_t k = i + 1; k < hull.size(); ++k) {
                EXPECT_NE(hull[i], hull[k]) << "round " << round;
            }
        }
        for (const Vec2 p : points) {
            for (std::size_t i = 0; i < hull.size(); ++i) {
                const Vec2 a = hull[i];
                const Vec2 b = hull[(i + 1) % hull.size()];
                // The cross product is not negative when p lies on the edge or to its left.
                // Holding for each edge, this puts p inside a counter-clockwise hull.
                EXPECT_GE((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y), 0) << "round " << round;
            }
        }
    }
}

TEST(QxPolygonMathTest, WindingNearestEdgeConvexityAndCrossings) {
    using namespace QxPolygonMath;
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_FALSE(IsClockwise(square));
    EXPECT_TRUE(IsClockwise({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // An outline without area is reported as clockwise.
    EXPECT_TRUE(IsClockwise({{0, 0}, {1, 1}, {2, 2}}));

    const auto edge = FindNearestPolygonEdge(square, {1.5f, 0.5f});
    // The result holds the index of the edge, then its two ends.
    EXPECT_EQ(edge.a, 1);
    EXPECT_EQ(edge.b, Vec2(1, 0));
    EXPECT_EQ(edge.c, Vec2(1, 1));
    // (2, 2) is equally far from edges 1 and 2, which meet at (1, 1); the lower index wins. An
    // empty polygon yields index 0, so the index alone does not prove that an edge exists.
    EXPECT_EQ(FindNearestPolygonEdge(square, {2, 2}).a, 1);
    EXPECT_EQ(FindNearestPolygonEdge({}, {2, 2}).a, 0);

    EXPECT_TRUE(SimplePolygonContainsPoint(square, {0.5f, 0.5f}));
    EXPECT_FALSE(SimplePolygonContainsPoint(square, {1.5f, 0.5f}));
    EXPECT_FALSE(SimplePolygonContainsPoint({{0, 0}, {1, 1}}, {0.5f, 0.5f}));

    EXPECT_FALSE(HasPolygonIntersections(square, 0.001f));
    EXPECT_TRUE(HasPolygonIntersections({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0.001f));
    // The crossing at (0.5, 0.5) is about 0.707 from the ends of both edges. With a tolerance of
    // 0.8 it counts as touching at the ends and is ignored.
    EXPECT_FALSE(HasPolygonIntersections({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0.8f));

    EXPECT_TRUE(IsConvex(square));
    // The corner (1, 1) is a dent in the right-hand arrow shape.
    EXPECT_FALSE(IsConvex({{0, 0}, {2, 1}, {0, 2}, {1, 1}}));
    EXPECT_TRUE(IsConvex({{0, 0}, {5, 5}}));
}

TEST(QxPolygonMathTest, SimplifyKeepsEndsAndRefusesBadArguments) {
    using QxPolygonMath::SimplifyPolygon;
    // The ends stay even though the tolerance of 5 exceeds their distance.
    EXPECT_THAT(SimplifyPolygon({{0, 0}, {1, 1}}, 5), ElementsAre(Vec2(0, 0), Vec2(1, 1)));
    EXPECT_THAT(SimplifyPolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.1f), ElementsAre(Vec2(0, 0), Vec2(3, 0)));
    // (2, 2) is farthest from the base and is kept. (1, 1.05) is then only about 0.035 from the
    // line to (2, 2), below 0.1, and goes.
    EXPECT_THAT(SimplifyPolygon({{0, 0}, {1, 1.05f}, {2, 2}, {3, 0}}, 0.1f),
                ElementsAre(Vec2(0, 0), Vec2(2, 2), Vec2(3, 0)));
    // With no depth left a stretch keeps only its ends.
    EXPECT_THAT(SimplifyPolygon({{0, 0}, {1, 5}, {2, 0}}, 0, 2, 0.1f, 0), ElementsAre(Vec2(0, 0), Vec2(2, 0)));

    const std::vector<Vec2> line{{0, 0}, {1, 1}, {2, 0}};
    EXPECT_THROW(SimplifyPolygon(line, -0.1f), Engine::ArgumentError);
    // Both indices are inclusive, so 2 is the last valid one for three points. A first index below
    // 0 or above the last is refused as well.
    EXPECT_THROW(SimplifyPolygon(line, 0, 3, 0.1f), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(SimplifyPolygon(line, -1, 2, 0.1f), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(SimplifyPolygon(line, 2, 1, 0.1f), Engine::ArgumentOutOfRangeError);
}

TEST(QxPolygonMathTest, DepthLimitCutsOffDeepSplits) {
    // A zigzag of rising teeth needs a split at every tooth; one level keeps only the tallest.
    const std::vector<Vec2> teeth{{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 0}};
    // The one split falls on (3, 2). (1, 1) is about 0.28 from the line up to that tooth, more
    // than the tolerance, and is lost only because no depth is left.
    EXPECT_THAT(QxPolygonMath::SimplifyPolygon(teeth, 0, 4, 0.1f, 1), ElementsAre(Vec2(0, 0), Vec2(3, 2), Vec2(4, 0)));
    EXPECT_EQ(QxPolygonMath::SimplifyPolygon(teeth, 0.1f).size(), 5u);
}

TEST(QxPolygonMathTest, TriangulationCoversThePolygon) {
    // A repeated corner is dropped first: four distinct corners give two triangles. Fewer than
    // three distinct corners give none, without an error.
    EXPECT_EQ(Polygon({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}).Triangulate().size(), 2u);
    EXPECT_TRUE(Polygon({{0, 0}, {0, 0}, {1, 0}, {1, 0}}).Triangulate().empty());
    EXPECT_TRUE(Polygon({{0, 0}, {1, 0}}).Triangulate().empty());

    const Polygon ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Triangle> tris = ell.Triangulate();
    // A simple outline of n corners splits into n - 2 triangles, so six give four. The area is the
    // 2 by 2 square less the missing unit square.
    EXPECT_EQ(tris.size(), 4u);
    EXPECT_FLOAT_EQ(Area(tris), 3);
    EXPECT_TRUE(ell.Contains({0.5f, 1.5f}));
    EXPECT_TRUE(ell.Contains({1.5f, 0.5f}));
    EXPECT_FALSE(ell.Contains({1.5f, 1.5f}));
}

// Outlines that a drawing hand makes by mistake: none may raise, each covers what it encloses and nothing more.
TEST(QxPolygonMathTest, ABrokenOutlineIsTriangulatedAsTheAreaItEncloses) {
    // The point named inside is expected to be contained only if the area is above 0. For outlines
    // without area both points must be outside.
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float area;
        Vec2 inside;
        Vec2 outside;
    };
    // The bow tie encloses two triangles of 0.25 each. The keyhole is a 4 by 4 square less a 2 by
    // 2 hole, with a seam walked in both directions. The spike runs out and back along one line
    // and adds nothing to its square.
    const std::vector<Case> cases{
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0.5f, {0.1f, 0.5f}, {0.5f, 0.1f}},
        {"keyhole",
         {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 4}, {0, 4}},
         12,
         {0.5f, 0.5f},
         {2, 2}},
        {"spike", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 5}, {1, 2}, {0, 2}}, 4, {1, 1}, {1, 4}},
        {"line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, {-1, -1}, {1, 0}},
        {"three alike", {{1, 1}, {1, 1}, {1, 1}}, 0, {-1, -1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polygon polygon(c.outline);
        std::vector<Triangle> tris;
        ASSERT_NO_THROW(tris = polygon.Triangulate());
        EXPECT_NEAR(Area(tris), c.area, 1e-4f);
        EXPECT_EQ(polygon.Contains(c.inside), c.area > 0);
        EXPECT_FALSE(polygon.Contains(c.outside));
        std::vector<Polygon> clipped;
        // The strip from x = 0 to 1 meets each outline that encloses anything, so the result is
        // empty exactly when the area is 0.
        ASSERT_NO_THROW(clipped = QxPolygonMath::IntersectPolygonWithAABB(c.outline, {{0, 0}, {1, 5}}, 0.001f, 100));
        EXPECT_EQ(clipped.empty(), c.area == 0);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A corner that is not a number makes the whole triangulation empty instead of raising.
    EXPECT_TRUE(Polygon({{0, 0}, {1, 0}, {nan, 1}, {0, 1}}).Triangulate().empty());
}

TEST(QxPolygonMathTest, TriangulationConservesTheAreaOfRandomStars) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> radius(1, 10);
    for (int round = 0; round < 40; ++round) {
        const int corners = 4 + round % 17;
        std::vector<Vec2> points;
        for (int i = 0; i < corners; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
            // The angle only grows and neighbours are at most a quarter turn apart, so the outline
            // never crosses itself. OutlineArea and the count of corners - 2 rely on that.
            points.push_back(radius(random) * Vec2(std::cos(angle), std::sin(angle)));
        }
        const std::vector<Triangle> tris = Polygon(points).Triangulate();
        EXPECT_EQ(tris.size(), static_cast<std::size_t>(corners - 2));
        EXPECT_NEAR(Area(tris), OutlineArea(points), 1e-3f * OutlineArea(points));
    }
}

TEST(QxPolygonMathTest, AnOverrideReplacesTheTriangulatorFromFourCorners) {
    int calls = 0;
    QxPolygonMath::OverrideTriangulateAlgorithm = [&](const std::vector<Vec2>& ring) {
        ++calls;
        return std::vector<Triangle>{Triangle(ring[0], ring[1], ring[2])};
    };
    // The kit alone would return two triangles for a square, so a single one shows that the result
    // of the override is used as it is.
    EXPECT_EQ(Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Triangulate().size(), 1u);
    EXPECT_EQ(Polygon({{0, 0}, {1, 0}, {1, 1}}).Triangulate().size(), 1u);
    // The hook is global and the lambda refers to the local counter. Left in place, it would serve
    // later tests and write to a variable that no longer exists.
    QxPolygonMath::OverrideTriangulateAlgorithm = nullptr;
    EXPECT_EQ(calls, 1);
}

} // namespace
