/*
 * Checks a grid that counts, for each cell of the x/z plane, the static objects standing on it.
 * Adding an object raises the counts of the cells where it is solid and removing it lowers them
 * again. A query tests a disc of cells around a sphere and, when one is blocked, writes a vector
 * that resolves the overlap; everything beyond the grid counts as blocked.
 */
#include "kit/geometry/QxStaticIndex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::Vec3;

/// An axis-aligned box, solid throughout.
struct Block : IQxStaticObject {
    Engine::Bounds Box;

    explicit Block(Engine::Bounds box) : Box(box) {}
    Engine::Bounds SpatialBounds() const override { return Box; }
    bool SpatialIsSolidAt(Vec3 p) const override {
        return p.x >= Box.Min.x && p.x <= Box.Max.x && p.y >= Box.Min.y && p.y <= Box.Max.y && p.z >= Box.Min.z &&
               p.z <= Box.Max.z;
    }
};

// Counts cells, not objects: a cell filled 300 times still adds one.
int BlockedCells(const QxStaticIndexGrid& grid) {
    int blocked = 0;
    for (int x = 0; x < grid.GRID_SIZE_IN_CELLS; ++x) {
        for (int z = 0; z < grid.GRID_SIZE_IN_CELLS; ++z) {
            blocked += grid.CountAt(x, z) > 0 ? 1 : 0;
        }
    }
    return blocked;
}

TEST(QxStaticIndexTest, CellsOfTheGrid) {
    const QxStaticIndexGrid grid(1, 4);
    EXPECT_EQ(grid.Root(), Vec3(-2, 0, -2));
    EXPECT_EQ(grid.CalculateIndexXZ({0.5f, 0, 0.5f}).ToString(), "<2,2>");
    EXPECT_EQ(grid.CalculateIndex(2, 2), 10);
    // The cell pair is not clamped: x 2 gives column 4, one past the last. Turning that into -1 is
    // left to CalculateIndex.
    EXPECT_EQ(grid.CalculateIndexXZ({2.0f, 0, 0}).a, 4);
    EXPECT_EQ(grid.CalculateIndex(4, 2), -1);
    EXPECT_EQ(grid.CalculateIndex(-1, 2), -1);
    EXPECT_EQ(grid.CellCenter(2, 2), Vec3(0.5f, 0, 0.5f));
}

TEST(QxStaticIndexTest, SmallCellsRasteriseWithoutHoles) {
    // With cells of 0.1 a sum of steps, or a root snapped a second time, loses or shifts rows.
    QxStaticIndexGrid grid(0.1f, 40);
    const Block block({Vec3(-0.5f, 0, -0.5f), Vec3(0.49f, 0.3f, 0.49f)});
    grid.AddObject(block);
    // The grid starts at -2, so -0.5 falls in column 15 and 0.49 in column 24: ten columns by ten
    // rows.
    EXPECT_EQ(BlockedCells(grid), 100);
    EXPECT_EQ(grid.CountAt(15, 15), 1);
    EXPECT_EQ(grid.CountAt(24, 24), 1);
    EXPECT_EQ(grid.CountAt(25, 24), 0);
    EXPECT_EQ(grid.CountAt(14, 15), 0);
}

TEST(QxStaticIndexTest, CountsNeitherWrapNorGoBelowZero) {
    QxStaticIndexGrid grid(1, 4);
    const Block block({Vec3(0.1f, 0, 0.1f), Vec3(0.9f, 1, 0.9f)});
    // 300 is more than a byte can hold, so a narrow counter would wrap to 44.
    for (int i = 0; i < 300; ++i) {
        grid.AddObject(block);
    }
    EXPECT_EQ(grid.CountAt(2, 2), 300);
    // Two removals too many. The count must stop at zero, or the next add would not bring it back
    // to 1.
    for (int i = 0; i < 302; ++i) {
        grid.RemoveObject(block);
    }
    EXPECT_EQ(grid.CountAt(2, 2), 0);
    grid.AddObject(block);
    EXPECT_EQ(grid.CountAt(2, 2), 1);

    // A thin sheet between sample heights fills no sample point.
    grid.AddObject(Block({Vec3(-2, 0.7f, -2), Vec3(2, 0.8f, 2)}));
    // The one blocked cell is the block's from above.
    EXPECT_EQ(BlockedCells(grid), 1);
}

TEST(QxStaticIndexTest, QueriesTestADiscOfCells) {
    QxStaticIndexGrid grid(1, 20);
    // Starts non-zero to show that a query without a hit clears the vector.
    Vec3 resolve(9);
    EXPECT_FALSE(grid.Query({0.5f, 0, 0.5f}, 0.5f, Vec3(0), resolve));
    EXPECT_EQ(resolve, Vec3(0));

    // A side neighbour blocks a disc of radius 1 cell; a diagonal one does not.
    const Block diagonal({Vec3(1.2f, 0, 1.2f), Vec3(1.8f, 1, 1.8f)});
    grid.AddObject(diagonal);
    EXPECT_FALSE(grid.Query({0, 0, 0}, 0.5f, {0.5f, 0, 0.5f}, resolve));
    EXPECT_TRUE(grid.Query({0, 0, 0}, 1.5f, {0.5f, 0, 0.5f}, resolve));
    grid.RemoveObject(diagonal);
    const Block side({Vec3(1.2f, 0, 0.2f), Vec3(1.8f, 1, 0.8f)});
    grid.AddObject(side);
    // The blocking cell's centre is at x 1.5 and the sphere at 0.5, so D is 1, h is 0.5 and the
    // push is 0.5 towards negative x.
    EXPECT_TRUE(grid.Query({0.5f, 0, 0.5f}, 0.9f, Vec3(0), resolve));
    // The sphere's centre lies a cell from the blocking cell's centre: pushed back by D - h.
    EXPECT_NEAR(resolve.x, -0.5f, 1e-6f);
    EXPECT_NEAR(resolve.z, 0, 1e-6f);
    // The side block is still filed, yet a negative radius hits nothing.
    EXPECT_FALSE(grid.Query({0.5f, 0, 0.5f}, -1.5f, Vec3(0), resolve));
    EXPECT_FALSE(grid.Query({0.5f, 0, 0.5f}, -0.5f, Vec3(0), resolve));
}

TEST(QxStaticIndexTest, TheOutsideBlocks) {
    QxStaticIndexGrid grid(1, 4);
    Vec3 resolve(0);
    // Nothing has been added; the disc merely reaches x 3 on a grid that ends at 2.
    EXPECT_TRUE(grid.Query({0.5f, 0, 0.5f}, 2.5f, Vec3(0), resolve));
    EXPECT_NE(resolve, Vec3(0));
    EXPECT_TRUE(grid.Query({0, 0, 0}, std::numeric_limits<float>::infinity(), Vec3(0), resolve));
    EXPECT_TRUE(grid.Query({1e30f, 0, 0}, 0.1f, Vec3(0), resolve));
    EXPECT_FALSE(grid.Query({0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), Vec3(0), resolve));
}

TEST(QxStaticIndexTest, TheResolveVectorRunsFromTheCellToTheSphere) {
    const QxStaticIndexGrid grid(2, 4);
    struct Case {
        float D, Expected;
    };
    // h = 1, radius 1.5: n * (D - h) up to h + radius, n * (2 radius + h - D) beyond.
    for (const Case c : {Case{0.5f, -0.5f}, Case{2, 1}, Case{2.5f, 1.5f}, Case{3, 1}}) {
        // With h + radius at 2.5, a distance of 2 gives 2 - 1 = 1 and a distance of 3 gives 3 + 1
        // - 3 = 1. At 0.5 the result turns negative and points towards the cell.
        const Vec3 v = grid.CalculateResolveVector(Vec3(0), {c.D, 0, 0}, 1.5f);
        EXPECT_NEAR(v.x, c.Expected, 1e-5f) << c.D;
    }
    // Coinciding centres have no direction, so the result is zero instead of a failed
    // normalisation.
    EXPECT_EQ(grid.CalculateResolveVector(Vec3(1), Vec3(1), 1), Vec3(0));
}

} // namespace
