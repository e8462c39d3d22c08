/*
 * Exercises a brute-force list, a flat grid and a set of hashed cubes through their common query
 * interface. Balls are filed by pointer, edited from outside, then looked up by position and
 * radius. A query yields candidates rather than exact hits, so the random check asks only that
 * nothing unfiled comes back and nothing within reach is missed; exact lists are kept to small
 * hand-placed scenes. After changing a filed ball, a test notifies the index or removes the ball
 * before it queries again.
 */
#include "kit/geometry/QxSpatialIndex.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <set>

namespace {

using Engine::Vec3;

// Position and Radius stay writable, and writing them tells the index nothing. That lets a test
// move a ball behind the index's back.
struct Ball : IQxSpatialObject {
    Vec3 Position{0};
    float Radius = 0.1f;

    Ball(Vec3 position, float radius) : Position(position), Radius(radius) {}
    Vec3 SpatialPosition() const override { return Position; }
    float SpatialRadius() const override { return Radius; }
    int SpatialOrder() const override { return 0; }
};

// Copies the result into a vector, keeping order and duplicates, because several tests check
// exactly those.
std::vector<IQxSpatialObject*> Query(IQxSpatialIndex& index, Vec3 pos, float radius) {
    QxList<IQxSpatialObject*> result;
    index.Query(pos, radius, result);
    std::vector<IQxSpatialObject*> found;
    for (IQxSpatialObject* o : result) {
        found.push_back(o);
    }
    return found;
}

TEST(QxSpatialIndexTest, BruteForceReturnsEverythingInOrder) {
    Ball a({0, 0, 0}, 1);
    Ball b({100, 0, 0}, 1);
    QxSpatialIndexBruteFore index;
    index.AddObject(&a);
    index.AddObject(&b);
    index.AddObject(&a);
    // The brute-force index ignores position and radius: a zero radius far from both balls still
    // returns everything, including the second filing of a.
    EXPECT_THAT(Query(index, {-50, 0, 0}, 0), testing::ElementsAre(&a, &b, &a));
    // Removal drops one filing, the earliest: a, b, a becomes b, a.
    index.RemoveObject(&a);
    EXPECT_THAT(Query(index, {0, 0, 0}, 0), testing::ElementsAre(&b, &a));
}

TEST(QxSpatialIndexTest, GridCellsAndTheOverflow) {
    QxSpatialIndexGrid grid(1, 4);
    EXPECT_EQ(grid.GRID_SIZE_IN_CELLS_HALF, 2);
    // The grid spans -2 to 2 on x and z. Here x floors to 1 and shifts by the half size to column
    // 3, z gives row 2, so the index is 3 + 4 * 2 = 11.
    EXPECT_EQ(grid.CalculateIndex(Vec3(1.99f, 0, 0)), 3 + 4 * 2);
    // The upper edge is exclusive; -1 marks a position that belongs to no cell.
    EXPECT_EQ(grid.CalculateIndex(Vec3(2.0f, 0, 0)), -1);
    // Rounding has to go down, not towards zero: -0.5 floors to -1 and lands in column 1, where
    // truncation would give column 2.
    EXPECT_EQ(grid.CalculateIndex(Vec3(-0.5f, 0, 0)), 1 + 4 * 2);
    EXPECT_THROW(QxSpatialIndexGrid(0, 4), Engine::ArgumentError);

    Ball inside({0.5f, 0, 0.5f}, 0.1f);
    Ball outside({5, 0, 0.5f}, 0.1f);
    grid.AddObject(&inside);
    // Filing twice counts once in the grid, unlike in the brute-force list: the query below finds
    // the ball a single time.
    grid.AddObject(&inside);
    grid.AddObject(&outside);
    // The height of 9 makes no difference, since the grid works on the x/z plane.
    EXPECT_THAT(Query(grid, {0.5f, 9, 0.5f}, 0.2f), testing::ElementsAre(&inside));
    // Reaching past the grid's edge brings the overflow objects within reach along either axis, here along z.
    EXPECT_THAT(Query(grid, {1.5f, 0, 0.5f}, 0.6f), testing::UnorderedElementsAre(&inside, &outside));
    // This reach also passes the edge, but covers x 0.9 to 2.1 and z -2.1 to -0.9. The outside
    // ball at x 5, z 0.5 is in neither range.
    EXPECT_THAT(Query(grid, {1.5f, 0, -1.5f}, 0.6f), testing::IsEmpty());
}

TEST(QxSpatialIndexTest, AGridQueryReachesAcrossACellBorder) {
    QxSpatialIndexGrid grid(1, 8);
    Ball justAcross({1.05f, 0, 0.5f}, 0.1f);
    grid.AddObject(&justAcross);
    // The reach runs from 0.75 to 1.15 and so enters the cell that starts at 1; the query below
    // stops at 0.7 and stays in its own cell.
    EXPECT_THAT(Query(grid, {0.95f, 0, 0.5f}, 0.2f), testing::ElementsAre(&justAcross));
    EXPECT_THAT(Query(grid, {0.5f, 0, 0.5f}, 0.2f), testing::IsEmpty());
}

TEST(QxSpatialIndexTest, HashCellsAndCandidates) {
    // Exact values are pinned, one of them for a negative coordinate, so any change to the mixing
    // shows up here.
    EXPECT_EQ(QxSpatialIndexHash::CalculateHash(0, 0, 0), 0x4AB0F7B7u);
    EXPECT_EQ(QxSpatialIndexHash::CalculateHash(1, 0, 0), 0x24AE7D4Eu);
    EXPECT_EQ(QxSpatialIndexHash::CalculateHash(-1, 0, 0), 0x8F4C8DE0u);

    // An upper bound lying exactly on a border takes in the next cell: x from 0 to 1 touches cells
    // 0 and 1, while y and z stay in cell 0.
    const auto cells = QxSpatialIndexHash::EnumCellXYZOfBounds({Vec3(0, 0, 0), Vec3(1, 0.5f, 0.5f)}).ToVector();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].ToString(), "<1,0,0>");
    // Each side grows outwards to whole cells, and even the flat z side at 0 becomes a full cell
    // from 0 to 1.
    const Engine::Bounds grown = QxSpatialIndexHash::ExtendBountToCells({Vec3(-0.5f, 0.2f, 0), Vec3(0.5f, 0.3f, 0)});
    EXPECT_EQ(grown.Min, Vec3(-1, 0, 0));
    EXPECT_EQ(grown.Max, Vec3(1, 1, 1));

    QxSpatialIndexHash hash;
    Ball ball({0.5f, 0.5f, 0.5f}, 0.5f);
    hash.AddObject(&ball);
    // The second filing must add nothing, or the count below would be 16 instead of 8.
    hash.AddObject(&ball);
    // Eight cubes, since the bounds end exactly on 1; a query over all of them meets it in each.
    EXPECT_EQ(Query(hash, {0.5f, 0.5f, 0.5f}, 0.5f).size(), 8u);
    EXPECT_EQ(Query(hash, {0.5f, 0.5f, 0.5f}, 0.1f).size(), 1u);
    EXPECT_TRUE(Query(hash, {5.5f, 0.5f, 0.5f}, 0.1f).empty());
}

/// Objects in a field, moved, resized and removed at random, some of the moves unannounced.
template <class Index>
void CheckAgainstTheTruth(Index& index, unsigned seed) {
    std::mt19937 random(seed);
    // Wider than the grid under test, which ends at 20 either way, so some balls start in its
    // overflow.
    std::uniform_real_distribution<float> coordinate(-30, 30);
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    std::vector<std::unique_ptr<Ball>> balls;
    // The reference for what the index should hold. Being a set, it ignores a repeated insert just
    // as the index must.
    std::set<Ball*> filed;
    for (int i = 0; i < 200; ++i) {
        balls.push_back(
            std::make_unique<Ball>(Vec3(coordinate(random), coordinate(random), coordinate(random)), size(random)));
        index.AddObject(balls.back().get());
        filed.insert(balls.back().get());
    }
    for (int step = 0; step < 2000; ++step) {
        Ball& ball = *balls[random() % balls.size()];
        const Vec3 old = ball.Position;
        switch (random() % 6) {
        case 0:
            // The ball may already be gone, so removing an unfiled object has to be harmless.
            index.RemoveObject(&ball);
            filed.erase(&ball);
            break;
        case 1:
            index.AddObject(&ball);
            filed.insert(&ball);
            break;
        case 2:
            // Shrinks or grows, then moves with notice.
            ball.Radius = size(random);
            [[fallthrough]];
        case 3:
            ball.Position += Vec3(coordinate(random), coordinate(random), coordinate(random)) * 0.1f;
            // The ball may be unfiled at this point; a notified move must not file it.
            index.NotifyObjectMove(&ball, old);
            break;
        case 4:
            // Moves without notice, then leaves.
            ball.Position = Vec3(coordinate(random), coordinate(random), coordinate(random));
            // The index last heard of another position, so removal cannot rely on where the ball
            // is now.
            index.RemoveObject(&ball);
            filed.erase(&ball);
            break;
        default:
            break;
        }
        // Queries run on every fiftieth step, 40 times in all, after many edits have piled up.
        if (step % 50 != 0) {
            continue;
        }
        const Vec3 pos(coordinate(random), coordinate(random), coordinate(random));
        const float radius = size(random) * 4;
        const std::vector<IQxSpatialObject*> found = Query(index, pos, radius);
        for (IQxSpatialObject* o : found) {
            EXPECT_TRUE(filed.contains(static_cast<Ball*>(o))) << "step " << step;
        }
        for (Ball* b : filed) {
            // Every filed centre within reach, on the plane for the grid and in space for the hash.
            const Vec3 d = glm::abs(b->Position - pos);
            // The largest axis distance describes a cube. It is a fair demand on both indexes,
            // because a centre within the cube is also within reach on the grid's plane.
            const bool inReach = std::max({d.x, d.y, d.z}) <= radius;
            if (inReach) {
                EXPECT_NE(std::ranges::find(found, b), found.end()) << "step " << step;
            }
        }
    }
}

TEST(QxSpatialIndexTest, TheGridAndTheHashKeepUpWithRandomEdits) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        // Both indexes get the same seed and therefore the same edits.
        QxSpatialIndexGrid grid(2, 20);
        CheckAgainstTheTruth(grid, seed);
        QxSpatialIndexHash hash;
        CheckAgainstTheTruth(hash, seed);
    }
}

// A ball of radius 100 covers about 200 unit cubes along each axis, some eight million together,
// and an infinite one has no last cube. Filing them cube by cube would not finish.
TEST(QxSpatialIndexTest, HugeObjectsAreFiledMovedAndFoundAtOnce) {
    Ball wide({0, 0, 0}, 100);
    Ball endless({50, 0, 0}, std::numeric_limits<float>::infinity());
    Ball small({0.5f, 0.5f, 0.5f}, 0.5f);
    QxSpatialIndexHash hash;
    for (Ball* ball : {&wide, &endless, &small}) {
        hash.AddObject(ball);
    }
    EXPECT_THAT(Query(hash, {0.5f, 0.5f, 0.5f}, 0.1f), testing::UnorderedElementsAre(&wide, &endless, &small));
    EXPECT_THAT(Query(hash, {0, 0, 1e6f}, 1e6f), testing::IsSupersetOf({&wide, &endless, &small}));
    // The wide ball ends at x 100 and must stay out, so huge objects are still tested against
    // their bounds.
    EXPECT_THAT(Query(hash, {500, 0, 0}, 1), testing::ElementsAre(&endless));

    const Vec3 old = wide.Position;
    wide.Position = {1000, 0, 0};
    hash.NotifyObjectMove(&wide, old);
    EXPECT_THAT(Query(hash, {0.5f, 0.5f, 0.5f}, 0.1f), testing::UnorderedElementsAre(&endless, &small));
    // After the move the wide ball spans x 900 to 1100, which takes in 950.
    EXPECT_THAT(Query(hash, {950, 0, 0}, 1), testing::UnorderedElementsAre(&wide, &endless));
    hash.RemoveObject(&endless);
    hash.RemoveObject(&wide);
    EXPECT_THAT(Query(hash, {950, 0, 0}, 1), testing::IsEmpty());
    hash.DrawDebug();
}

TEST(QxSpatialIndexTest, HugeRadiiDoNotHang) {
    Ball near({1, 1, 1}, 0.5f);
    // Far beyond the grid's edge at 50, so the grid has to find this ball in its overflow.
    Ball far({900, 0, -900}, 0.5f);
    QxSpatialIndexGrid grid(1, 100);
    QxSpatialIndexHash hash;
    // The list type is spelled out because the two pointers have different types and none could be
    // deduced.
    for (IQxSpatialIndex* index : std::initializer_list<IQxSpatialIndex*>{&grid, &hash}) {
        index->AddObject(&near);
        index->AddObject(&far);
        const float infinity = std::numeric_limits<float>::infinity();
        EXPECT_THAT(Query(*index, Vec3(0), 1e30f), testing::IsSupersetOf({&near, &far}));
        EXPECT_THAT(Query(*index, Vec3(0), infinity), testing::IsSupersetOf({&near, &far}));
        // A radius that is not a number, like a negative one, finds nothing and raises nothing.
        EXPECT_THAT(Query(*index, Vec3(0), std::numeric_limits<float>::quiet_NaN()), testing::IsEmpty());
        EXPECT_THAT(Query(*index, Vec3(0), -1), testing::IsEmpty());
    }
}

} // namespace
