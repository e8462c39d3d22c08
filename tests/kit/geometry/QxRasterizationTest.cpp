/*
 * Checks the functions that turn lines, discs, triangles and colliders into cells or sample
 * points. Lines and discs come as sequences, which Cells gathers into a list so that order and
 * repeats are compared too. Triangles report their samples to a callback, and colliders give the
 * points where rays hit their surface. Further cases cover the ends of the int range, steps that
 * cannot advance, and colliders that are moved or disabled.
 */
#include "kit/geometry/QxRasterization.h"

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/graphics/Collider.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <climits>
#include <utility>

namespace {

using QxRasterization::Cell;

std::vector<std::pair<int, int>> Cells(const Engine::Sequence<Cell>& cells) {
    std::vector<std::pair<int, int>> list;
    for (const Cell& cell : cells) {
        list.emplace_back(cell.a, cell.b);
    }
    return list;
}

using Cells_ = std::vector<std::pair<int, int>>;

TEST(QxRasterizationTest, SupercoverLinesTakeBothCellsAtACorner) {
    struct Case {
        int X1, Y1, X2, Y2;
        Cells_ Expected;
    };
    // From (0, 0) to (3, 1) the line passes (1.5, 0.5), the point where four cells meet, and all
    // four are listed. The same happens at (0.5, 1.5) in the second case and at each diagonal step
    // in the third.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 3}}},
        {0, 0, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {2, 5, 2, 5, {{2, 5}}},
        {0, 0, -3, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cells(QxRasterization::BresenhamSuperCoverLine(c.X1, c.Y1, c.X2, c.Y2)), c.Expected)
            << c.X1 << "," << c.Y1 << " to " << c.X2 << "," << c.Y2;
    }
}

TEST(QxRasterizationTest, LinesAndDiscs) {
    // This line takes one cell per column, four in all, where the supercover line between the same
    // ends has six.
    EXPECT_EQ(Cells(QxRasterization::Line(0, 0, 3, 1)), (Cells_{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Cells(QxRasterization::Line(1, 1, 1, 1)), (Cells_{{1, 1}}));
    EXPECT_EQ(Cells(QxRasterization::Line(0, 0, -2, 2)), (Cells_{{0, 0}, {-1, 1}, {-2, 2}}));
    // The middle row appears twice, so the disc has eight entries for five different cells. Code
    // that must treat a cell once has to drop the repeats itself.
    EXPECT_EQ(Cells(QxRasterization::CircleFilled(0, 0, 1)),
              (Cells_{{0, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}}));
    // Radius 0 still gives its centre, four times over. A negative radius gives nothing.
    EXPECT_EQ(Cells(QxRasterization::CircleFilled(3, 3, 0)), (Cells_{{3, 3}, {3, 3}, {3, 3}, {3, 3}}));
    EXPECT_TRUE(Cells(QxRasterization::CircleFilled(0, 0, -1)).empty());

    // A walk starts afresh every time.
    const auto line = QxRasterization::Line(0, 0, 5, 2);
    EXPECT_EQ(Cells(line), Cells(line));
}

TEST(QxRasterizationTest, FarEndsDoNotOverflow) {
    // Across the whole range of ints, a line one row high stays on its first row for a long way.
    const auto firstCells = [](const Engine::Sequence<Cell>& cells) {
        Cells_ first;
        for (const Cell& cell : cells) {
            first.emplace_back(cell.a, cell.b);
            // The full line has about four billion cells, so the walk must stop early. This works
            // because the cells are produced one at a time.
            if (first.size() == 4) {
                break;
            }
        }
        return first;
    };
    const Cells_ expected{{INT_MIN, 0}, {INT_MIN + 1, 0}, {INT_MIN + 2, 0}, {INT_MIN + 3, 0}};
    // The width, INT_MAX - INT_MIN, does not fit into an int, so the differences need a wider
    // type.
    EXPECT_EQ(firstCells(QxRasterization::Line(INT_MIN, 0, INT_MAX, 1)), expected);
    EXPECT_EQ(firstCells(QxRasterization::BresenhamSuperCoverLine(INT_MIN, 0, INT_MAX, 1)), expected);
}

TEST(QxRasterizationTest, TrianglesAreFilledRowByRowUpwards) {
    std::vector<std::pair<float, float>> samples;
    QxRasterization::RasterTriangle2D({0, 0}, {2, 0}, {0, 2}, 1, [&](float x, float y) { samples.emplace_back(x, y); });
    // Both ends of a row are included. With the slanted edge at x + y = 2 the rows have three, two
    // and one samples.
    EXPECT_EQ(samples, (std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));

    int calls = 0;
    QxRasterization::RasterTriangle2D({0, 0}, {4, 1}, {1, 4}, 0.5f, [&](float, float) { ++calls; });
    // The area is 7.5 and each sample stands for 0.25, so about 30 are expected. The bound is
    // loose because the border shifts the exact count.
    EXPECT_GT(calls, 20);

    const auto nothing = [](float, float) {};
    EXPECT_THROW(QxRasterization::RasterTriangle2D({0, 0}, {2, 0}, {0, 2}, 0, nothing), Engine::ArgumentError);
    // A step lost in the rounding of large coordinates would never end the row.
    EXPECT_THROW(QxRasterization::RasterTriangle2D({1e8f, 0}, {1e8f + 100, 0}, {1e8f, 100}, 0.5f, nothing),
                 Engine::ArgumentError);
}

class QxRasterColliderTest : public EngineTest {
protected:
    // The expected values rest on a spawned box of side 1 around the origin, whose face towards
    // minus z lies at -0.5.
    Engine::Ref<Engine::BoxCollider> cube = Spawn<Engine::BoxCollider>();
};

TEST_F(QxRasterColliderTest, SamplesTheSurfaceFacingMinusZ) {
    const auto points = QxRasterization::RasterColliderXYCount(*cube, 3, 3).ToVector();
    // Of the three by three samples only the middle one gives a point.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], Engine::Vec3(0, 0, -0.5f));

    const auto stepped = QxRasterization::RasterColliderXYStep(*cube, 0.5f, 0.25f).ToVector();
    // Rays at -0.75, -0.25, 0.25 and 0.75 on each axis; the outer ones miss.
    EXPECT_EQ(stepped.size(), 4u);
    for (const Engine::Vec3 point : stepped) {
        EXPECT_FLOAT_EQ(point.z, -0.5f);
    }
    // The check spans both the call and the walk, so it holds whichever of the two raises the
    // error.
    EXPECT_THROW(QxRasterization::RasterColliderXYStep(*cube, 0).ToVector(), Engine::ArgumentError);

    Engine::Random::Seed(5);
    EXPECT_TRUE(QxRasterization::RasterColliderXYRandom(*cube, 0).ToVector().empty());
    // With 0 as the last argument each of the 200 samples yields a point.
    const auto random = QxRasterization::RasterColliderXYRandom(*cube, 200, 0).ToVector();
    EXPECT_EQ(random.size(), 200u);

    cube->Object().Transform.LocalPosition = {10, 0, 0};
    // The points follow the object after a move, so positions must not be kept from earlier calls.
    EXPECT_EQ(QxRasterization::RasterColliderXYCount(*cube, 3, 3).ToVector().at(0), Engine::Vec3(10, 0, -0.5f));
    cube->SetEnabled(false);
    // A disabled collider yields no points, however many samples are asked for.
    EXPECT_TRUE(QxRasterization::RasterColliderXYRandom(*cube, 20).ToVector().empty());
}

} // namespace
