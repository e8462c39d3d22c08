/*
 * Checks Hermite interpolation between samples and the timed path built on it. The path keeps its
 * points in time order, each with a parameter of the caller's type; a position is found from the
 * points around the time asked for, and the same points feed the debug drawing. The cases cover an
 * empty path, times outside its range, points added out of order and the trimming of old points.
 */
#include "kit/geometry/QxHermitePathAndTime.h"
#include "kit/geometry/QxSpline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Vec3;

TEST(QxSplineTest, HermiteThroughTheMiddleSamples) {
    // The slope is 1 at both middle samples, so their effects cancel halfway and leave the mean of
    // 1 and 2.
    EXPECT_FLOAT_EQ(QxSpline::HermiteInterpolate(0, 1, 2, 3, 0.5f, 0, 0), 1.5f);
    EXPECT_FLOAT_EQ(QxSpline::HermiteInterpolate(0, 0, 1, 1, 0.5f, 1, 0), 0.5f);
    for (const float bias : {-1.0f, 0.0f, 0.7f}) {
        // At fractions 0 and 1 the curve must pass exactly through the second and third samples,
        // whatever the bias; otherwise neighbouring segments would not meet.
        EXPECT_FLOAT_EQ(QxSpline::HermiteInterpolate(4, -2, 7, 1, 0, 0.3f, bias), -2);
        EXPECT_FLOAT_EQ(QxSpline::HermiteInterpolate(4, -2, 7, 1, 1, 0.3f, bias), 7);
    }
    EXPECT_EQ(QxSpline::HermiteInterpolate(Engine::Vec2(0), Engine::Vec2(1, 2), Engine::Vec2(2, 4), Engine::Vec2(3, 6),
                                           0.5f, 0, 0),
              Engine::Vec2(1.5f, 3));
}

class QxHermitePathTest : public testing::Test {
protected:
    QxHermitePathAndTime<std::string> path;
};

TEST_F(QxHermitePathTest, PositionsBetweenAndBeyondThePoints) {
    const Vec3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}};
    for (int i = 0; i < 4; ++i) {
        path.AddPointInTime(static_cast<float>(i), p[i], "p" + std::to_string(i));
    }
    const Vec3 between = path.GetPointAt(1.5f);
    // Halfway between two points the four weights are -1/16, 9/16, 9/16 and -1/16, which add up to
    // 1. Here that gives (2, 2.8125, 0.4375).
    const Vec3 expected = (-p[0] + 9.0f * p[1] + 9.0f * p[2] - p[3]) / 16.0f;
    EXPECT_NEAR(glm::distance(between, expected), 0, 1e-5f);
    EXPECT_EQ(path.GetPointAt(1), p[1]);
    // Times before the first point or after the last are held at that point; the curve is not
    // extended.
    EXPECT_EQ(path.GetPointAt(-5), p[0]);
    EXPECT_EQ(path.GetPointAt(7), p[3]);
    EXPECT_EQ(path.TimeBegin(), 0);
    EXPECT_EQ(path.TimeEnd(), 3);
    EXPECT_EQ(path.EnumPoints().ToVector().at(2).Param, "p2");
}

TEST_F(QxHermitePathTest, PointsAreKeptInTimeOrder) {
    EXPECT_THROW(path.GetPointAt(0), Engine::IndexOutOfRangeError);
    EXPECT_THROW((void)path.TimeBegin(), Engine::IndexOutOfRangeError);
    path.AddPointInTime(2, Vec3(2), "two");
    // A point earlier than the first one is refused, and the path stays as it was. Later points
    // may still arrive out of order, as 3 does after 4 below.
    EXPECT_THROW(path.AddPointInTime(1, Vec3(1), "one"), Engine::IndexOutOfRangeError);
    EXPECT_EQ(path.EnumPoints().ToVector().size(), 1u);

    path.AddPointInTime(4, Vec3(4), "four");
    path.AddPointInTime(3, Vec3(3), "three");
    // A point with a time already present goes in front of the existing one.
    path.AddPointInTime(4, Vec3(5), "four again");
    std::vector<std::string> order;
    for (const auto& point : path.EnumPoints()) {
        order.push_back(point.Param);
    }
    EXPECT_THAT(order, testing::ElementsAre("two", "three", "four again", "four"));
}

TEST_F(QxHermitePathTest, TrimmingKeepsFivePoints) {
    for (int i = 0; i < 8; ++i) {
        path.AddPointInTime(static_cast<float>(i), Vec3(static_cast<float>(i)), "");
    }
    path.SafeRemovePointsBefore(10);
    // A limit of 10 lies past every point, yet the last five, at times 3 to 7, are kept. Calling
    // again with five left removes nothing.
    EXPECT_EQ(path.TimeBegin(), 3);
    EXPECT_EQ(path.TimeEnd(), 7);
    path.SafeRemovePointsBefore(10);
    EXPECT_EQ(path.TimeBegin(), 3);
}

TEST_F(QxHermitePathTest, DrawsSegmentsAndSpheres) {
    // Drawn shapes gather in one shared list, and taking them empties it, so leftovers must be
    // cleared before counting.
    Engine::Gizmos::Take();
    path.AddPointInTime(0, Vec3(0), "");
    path.DrawDebug(3, 0.1f, Engine::Colors::Cyan, Engine::Colors::White);
    EXPECT_TRUE(Engine::Gizmos::Take().empty());

    path.AddPointInTime(1, Vec3(1), "");
    path.DrawDebug(0, 0.1f, Engine::Colors::Cyan, Engine::Colors::White);
    // With no steps there are no lines, which leaves one sphere for each of the two points.
    EXPECT_EQ(Engine::Gizmos::Take().size(), 2u);

    path.DrawDebug(3, 0.1f, Engine::Colors::Cyan, Engine::Colors::White);
    const auto shapes = Engine::Gizmos::Take();
    // Three lines from 0 to 1 and a sphere, then three lines that collapse onto the last point and a sphere.
    ASSERT_EQ(shapes.size(), 8u);
    EXPECT_EQ(shapes[0].From, Vec3(0));
    EXPECT_EQ(shapes[2].To, Vec3(1));
    EXPECT_EQ(shapes[3].Shape, Engine::GizmoShape::Kind::Sphere);
    // Shape 4 is the first line of the second point. It has no next point to run to, so it starts
    // and ends at (1, 1, 1).
    EXPECT_EQ(shapes[4].From, Vec3(1));
    EXPECT_EQ(shapes[0].Tint, Engine::Colors::Cyan);
}

} // namespace
