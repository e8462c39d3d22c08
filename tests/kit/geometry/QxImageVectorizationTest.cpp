/*
 * Checks how a pixel image is turned into lines, connections and areas, following the same steps
 * as the code: distances to the border, colour indexes, flood-filled regions and hole removal
 * first, then the paths built from them, and finally the nodes and areas made from those paths. In
 * the result, a holds the lines, b the connections between them and c one colour for each line, so
 * a and c share their indexes. Pictures are drawn as rows of letters, and pixel (x, y) is found at
 * x + y * width.
 */
#include "kit/geometry/QxImageVectorization.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <numbers>
#include <random>
#include <string>

namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;
using testing::ElementsAre;
using namespace QxImageVectorization;

constexpr Color Clear{0, 0, 0, 0};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};

/// A picture drawn in letters, the first row at y = 0: '.' clear, 'r' red, 'b' blue.
struct Picture {
    int W = 0;
    int H = 0;
    std::vector<Color> Pixels;

    // The rows must have the same length, because the width is taken from the first one and later
    // used to index the pixels. An empty list throws at the first access.
    explicit Picture(const std::vector<std::string>& rows)
        : W(static_cast<int>(rows.at(0).size())), H(static_cast<int>(rows.size())) {
        for (const std::string& row : rows) {
            for (const char c : row) {
                Pixels.push_back(c == 'r' ? Red : c == 'b' ? Blue : Clear);
            }
        }
    }
};

// Makes a pixel part of a shape by its alpha alone, whatever its colour or place.
const PathPredicate Opaque = [](int, int, Color c) { return c.A > 0; };

RasterConfig StrokeConfig() {
    // Settings for thin strokes, shared by the path tests. The area test starts from these and
    // changes three of them.
    return {.MaxLinePoints = 1000,
            .SimplifyEpsion = 0.5f,
            .ConnectionDistance = 6,
            .IsArea = false,
            .CenterMaxCellOverSize = 1,
            .FixCrossings = true,
            .MinLinePoints = 2,
            .MaxNeighbours = 3,
            .ExpandScanDelta = 2,
            .SimplifyRuns = 1,
            .FloodFillAlphaCancelsColor = true,
            .FloodFillColorResolution = 4};
}

TEST(QxImageRasterTest, BorderDistanceCountsStepsToTheOutside) {
    const Picture stroke({"........", ".rrrrrr.", ".rrrrrr.", ".rrrrrr.", "........"});
    const auto inside = [&](int x, int y) { return stroke.Pixels[x + y * stroke.W].A > 0; };
    const std::vector<int> d = CalculateBorderDistance(stroke.W, stroke.H, inside);
    // The bar is three rows thick, so its outer rows are one step from the outside and its middle
    // row is two, except at the two ends.
    EXPECT_THAT(std::vector(d.begin() + 8, d.begin() + 16), ElementsAre(0, 1, 1, 1, 1, 1, 1, 0));
    EXPECT_THAT(std::vector(d.begin() + 16, d.begin() + 24), ElementsAre(0, 1, 2, 2, 2, 2, 1, 0));

    const std::vector<int> full = CalculateBorderDistance(3, 3, [](int, int) { return true; });
    // Everything beyond the picture counts as outside, so even a full 3 x 3 picture has a border
    // of ones round a centre of 2.
    EXPECT_THAT(full, ElementsAre(1, 1, 1, 1, 2, 1, 1, 1, 1));
    EXPECT_THROW(CalculateBorderDistance(-1, 3, inside), Engine::ArgumentError);
}

TEST(QxImageRasterTest, DistinctQuantisedColoursGetDistinctIndexes) {
    // Red and half green would share a key if the four steps were packed into one number in base R.
    const std::vector<Color> pixels{{1, 0, 0, 1}, {0, 0.5f, 0, 1}, {1, 0, 0, 1}, {0.99f, 0, 0, 1}, {0.49f, 0, 0, 1}};
    // With two steps per channel, values are cut down to whole steps: 1 gives 2, 0.99 and 0.5 give
    // 1, and 0.49 gives 0. So 0.99 red is not the same colour as full red. Indexes count down from
    // -1 in order of first appearance.
    EXPECT_THAT(ColorIndexPixels(pixels, 5, 1, 2, false), ElementsAre(-1, -2, -1, -3, -4));
    // Under alpha cancelling, every clear colour is the same.
    const std::vector<Color> clear{{1, 0, 0, 0}, {0, 1, 0, 0}};
    EXPECT_THAT(ColorIndexPixels(clear, 2, 1, 8, true), ElementsAre(-1, -1));
    EXPECT_THAT(ColorIndexPixels(clear, 2, 1, 8, false), ElementsAre(-1, -2));
    // Two pixels cannot fill a picture of 3 x 1, and the mismatch is refused.
    EXPECT_THROW(ColorIndexPixels(clear, 3, 1, 8, false), Engine::ArgumentError);
}

/// Regions by a plain breadth-first labelling, numbered in column-major order of their first pixel.
std::vector<int> PlainRegions(const std::vector<int>& colours, int w, int h) {
    // Zero means not labelled yet, so the ids also serve as the record of visited pixels;
    // numbering must therefore start at 1.
    std::vector<int> ids(colours.size(), 0);
    int next = 1;
    // The outer loop runs over x because the regions are compared number by number: scanning row
    // by row would find the same regions but number them differently.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (ids[x + y * w] != 0) {
                continue;
            }
            std::deque<std::pair<int, int>> queue{{x, y}};
            // Pixels are labelled when they are queued, not when they are taken out, so none is
            // queued twice.
            ids[x + y * w] = next;
            while (!queue.empty()) {
                const auto [px, py] = queue.front();
                queue.pop_front();
                // Pixels join through their four sides; two that touch only at a corner stay in
                // separate regions.
                for (const auto& [dx, dy] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx >= 0 && nx < w && ny >= 0 && ny < h && ids[nx + ny * w] == 0 &&
                        colours[nx + ny * w] == colours[px + py * w]) {
                        ids[nx + ny * w] = next;
                        queue.emplace_back(nx, ny);
                    }
                }
            }
            ++next;
        }
    }
    return ids;
}

TEST(QxImageRasterTest, RegionsAgreeWithAPlainFloodFill) {
    // The fixed seed gives the same pictures in each run, so a failing round can be repeated.
    std::mt19937 random(17);
    const std::array palette = {Red, Blue, Clear};
    for (int round = 0; round < 40; ++round) {
        // Widths run from 1 to 9 and heights from 1 to 11, starting with a single pixel in round
        // 0.
        const int w = 1 + round % 9;
        const int h = 1 + (round * 7) % 11;
        std::vector<Color> pixels(static_cast<std::size_t>(w) * h);
        for (Color& c : pixels) {
            c = palette[random() % palette.size()];
        }
        EXPECT_EQ(CalculateFloodFillRegions(pixels, w, h, 4, false),
                  PlainRegions(ColorIndexPixels(pixels, w, h, 4, false), w, h))
            << "round " << round;
    }
}

TEST(QxImageRasterTest, FloodFillChecksItsArguments) {
    std::vector<int> buffer{1, 1, 2, 1};
    // The last two numbers are the value to replace and its replacement. When they are equal there
    // is nothing to do, and a fill that took changed pixels for unvisited ones would never end.
    CalculateFloodFillRegionsExpand(buffer, 2, 2, 0, 0, 1, 1);
    EXPECT_THAT(buffer, ElementsAre(1, 1, 2, 1));
    // The fill starts on a 1 but is asked to replace 2, so nothing is touched.
    CalculateFloodFillRegionsExpand(buffer, 2, 2, 0, 0, 2, 5);
    EXPECT_THAT(buffer, ElementsAre(1, 1, 2, 1));
    CalculateFloodFillRegionsExpand(buffer, 2, 2, 1, 1, 1, 7);
    // From (1, 1) the fill goes up to (1, 0) and then left to (0, 0); the 2 is not part of the
    // region.
    EXPECT_THAT(buffer, ElementsAre(7, 7, 2, 7));
    // Column 2 is just outside a width of 2, and in the next call 3 x 2 does not match the four
    // values in the buffer.
    EXPECT_THROW(CalculateFloodFillRegionsExpand(buffer, 2, 2, 2, 0, 7, 1), Engine::ArgumentError);
    EXPECT_THROW(CalculateFloodFillRegionsExpand(buffer, 3, 2, 0, 0, 7, 1), Engine::ArgumentError);
}

TEST(QxImageRasterTest, RemovingHolesClosesSpecks) {
    const Color white{1, 1, 1, 1};
    // The two colours differ in alpha alone: with the flag set that difference does not count,
    // without it the distance is 1.
    EXPECT_FLOAT_EQ(ColorDist(white, {1, 1, 1, 0}, true), 0);
    EXPECT_FLOAT_EQ(ColorDist(white, {1, 1, 1, 0}, false), 1);
    // The limit itself does not count as equal: in floats, 1 - 0.9 is no smaller than 0.1.
    EXPECT_FALSE(ColorEq(white, {1, 1, 0.9f, 1}, false, 0.1f));
    EXPECT_TRUE(ColorEq(white, {1, 1, 0.91f, 1}, false, 0.1f));

    Picture speck({"rrrrr", "rrbrr", "rrrrr", "bbbbb"});
    const std::vector<Color> original = speck.Pixels;
    RemoveHoles(speck.Pixels, 5, 4, Red, 1, 2, 0, false);
    EXPECT_EQ(speck.Pixels, original);
    RemoveHoles(speck.Pixels, 5, 4, Red, 1, 0, 3, false);
    EXPECT_EQ(speck.Pixels, original);
    // The speck has only itself in its box; each pixel of the blue row has another beside it.
    RemoveHoles(speck.Pixels, 5, 4, {1, 0, 0, 0.5f}, 1, 1, 1, true);
    // Index 7 is (2, 1), the speck. It becomes fully opaque red although the colour passed in has
    // an alpha of 0.5, which matches red here because alpha is ignored.
    EXPECT_EQ(speck.Pixels[7], Red);
    EXPECT_EQ(speck.Pixels[17], Blue);
}

TEST(QxImageVectorizationTest, AnEmptyPictureGivesNothing) {
    const Picture empty({"....", "...."});
    bool called = false;
    const Paths paths = BuildPaths(
        empty.Pixels, empty.W, empty.H, StrokeConfig(),
        [&](const std::vector<int>& distances, const std::vector<std::optional<Color>>& cells) {
            // The callback runs even when there is nothing to trace, so whoever passes one must
            // cope with zero distances and empty cells.
            called = true;
            EXPECT_THAT(distances, testing::Each(0));
            EXPECT_THAT(cells, testing::Each(std::nullopt));
        },
        Opaque);
    EXPECT_TRUE(called);
    EXPECT_TRUE(paths.a.empty());
    EXPECT_TRUE(paths.b.empty());
    EXPECT_TRUE(paths.c.empty());
}

TEST(QxImageVectorizationTest, ADrawnPictureBecomesItsStrokes) {
    // A red bar, and a blue post that stops short of it.
    const Picture picture({"..............", ".rrrrrrrrrrrr.", ".rrrrrrrrrrrr.", ".rrrrrrrrrrrr.", "..............",
                           "......bbb.....", "......bbb.....", "......bbb.....", "......bbb.....", "......bbb.....",
                           ".............."});
    const Paths paths = BuildPaths(picture.Pixels, picture.W, picture.H, StrokeConfig(), nullptr, Opaque);
    // The lines follow the cells two steps from the outside. For the bar these run from x = 2 to
    // 11 at y = 2, and for the post from y = 6 to 8 at x = 7, so each line ends one cell short of
    // the shape it stands for.
    EXPECT_THAT(paths.a, ElementsAre(ElementsAre(Vec2(11, 2), Vec2(2, 2)), ElementsAre(Vec2(7, 8), Vec2(7, 6))));
    EXPECT_THAT(paths.c, ElementsAre(Red, Blue));
    Engine::Image image(picture.W, picture.H);
    for (int y = 0; y < picture.H; ++y) {
        for (int x = 0; x < picture.W; ++x) {
            image.Set(x, y, picture.Pixels[x + y * picture.W]);
        }
    }
    // The same picture given as a texture must produce the same lines as the plain pixels.
    EXPECT_EQ(BuildPaths(*Engine::Texture::Make(image), StrokeConfig(), nullptr, Opaque).a, paths.a);
    // The bar's right end and the post's top end reach each other's nearest points.
    EXPECT_THAT(paths.b, ElementsAre(Connection{0, 1, 0, 1}, Connection{1, 0, 1, 0}));

    // Node ids start at 1 and run on through the lines: 1 and 2 are the bar, 3 and 4 the post.
    // Node 1 at (11, 2) is joined to 2 along its line and to 4 at (7, 6) by a connection; those
    // two are about 5.66 apart, within the connection distance of 6.
    const std::vector<Node> nodes = CreateNodes(paths.a, paths.b, Engine::Right, Engine::Forward);
    ASSERT_EQ(nodes.size(), 4u);
    // The two axes passed in decide the plane: the picture's x goes along the first and its y
    // along the second, here z.
    EXPECT_EQ(nodes[0].Position, Vec3(11, 0, 2));
    EXPECT_THAT(nodes[0].Connected, ElementsAre(2, 4));
    EXPECT_THAT(nodes[3].Connected, ElementsAre(3, 1));
    EXPECT_EQ(nodes[0].ToString(), "[Node Id=1 Pos=(11.0, 0.0, 2.0) Conns=2 | 4 | ]");
    // Node 4 is joined to 3 and 1, so leaving out 3 gives 1. Node 2 is joined to node 1 alone,
    // which leaves nothing to return.
    EXPECT_EQ(nodes[3].GetOtherConnected(3), 1);
    EXPECT_EQ(nodes[1].GetOtherConnected(1), std::nullopt);
}

TEST(QxImageVectorizationTest, OutlinesOfAreasBecomeAreas) {
    const Picture square({"........", ".rrrrr..", ".rrrrr..", ".rrrrr..", ".rrrrr..", ".rrrrr..", "........"});
    RasterConfig config = StrokeConfig();
    config.IsArea = true;
    config.SimplifyEpsion = 0.1f;
    // A distance of zero is used here because the outline is a single line with nothing to connect
    // to.
    config.ConnectionDistance = 0;
    const Paths paths = BuildPaths(square.Pixels, square.W, square.H, config, nullptr, Opaque);
    ASSERT_EQ(paths.a.size(), 1u);
    // The ring of border cells, walked round once and simplified to its corners.
    EXPECT_THAT(paths.a[0], testing::IsSupersetOf({Vec2(1, 1), Vec2(5, 1), Vec2(5, 5), Vec2(1, 5)}));

    const std::vector<Area> areas = CreateAreas(paths.a, paths.b, paths.c, Engine::Right, Engine::Up);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Color, Red);
    EXPECT_EQ(areas[0].Points.size(), paths.a[0].size());
    // Two points enclose nothing, so such a line yields no area, even though it has a colour.
    EXPECT_TRUE(CreateAreas({{Vec2(0), Vec2(1)}}, {}, {Red}, Engine::Right, Engine::Up).empty());
    const auto three = CreateAreas({{Vec2(0), Vec2(2, 0), Vec2(9, 9)}}, {}, {Blue}, Engine::Right, Engine::Up);
    // The last point is left out of this centre: (0 + 2) / 2 = 1, whereas the mean of the three
    // would be about (3.67, 3).
    EXPECT_EQ(three.at(0).CenterOld, Vec2(1, 0));
}

TEST(QxImageVectorizationTest, CrossingRepairLeavesPlainStrokesAlone) {
    Polyline hook{{0, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 1}};
    const Polyline original = hook;
    Detail::RemoveCrossings(hook, false);
    // No two segments of this stroke cross, so the repair must not move or reorder a single point.
    EXPECT_EQ(hook, original);

    // A stroke that doubles back across itself is straightened.
    Polyline crossed{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 4}};
    Detail::RemoveCrossings(crossed, false);
    // Before the repair, the first and third segments met at (1, 1).
    EXPECT_FALSE(Detail::SegmentsCross(crossed[0], crossed[1], crossed[2], crossed[3]));
    // Segments that merely share an end point do not count as crossing; otherwise each bend in a
    // line would look like one.
    EXPECT_FALSE(Detail::SegmentsCross({0, 0}, {1, 1}, {1, 1}, {2, 0}));
    EXPECT_TRUE(Detail::SegmentsCross({0, 0}, {2, 2}, {2, 0}, {0, 2}));
}

TEST(QxImageVectorizationTest, NearestPointsAndBadConnections) {
    const std::vector<Polyline> lines{{{0, 0}, {5, 0}}, {{5, 1}, {9, 9}}};
    // The point (4, 0) is 4 away from the first point and 1 from the second, so the result is
    // index 1.
    EXPECT_EQ(FindNearest(lines[0], {4, 0}, Vec2(0)), 1);
    EXPECT_EQ(FindNearest(lines[0], {2.4f, 0}, {-1, 0}), 0);
    // An empty line also gives 0, so a caller cannot take the result as proof that a point exists.
    EXPECT_EQ(FindNearest({}, {2.4f, 0}, Vec2(0)), 0);
    EXPECT_EQ(FindLineInDist(lines, 0, {5, 0}).ToString(), "<1,0>");
    EXPECT_EQ(FindLineInDist({lines[0]}, 0, {5, 0}).ToString(), "<0,0>");
    EXPECT_THROW(CreateNodes(lines, {Connection{0, 1, 0, 7}}, Engine::Right, Engine::Up), std::out_of_range);
    EXPECT_EQ((Connection{1, 2, 3, 4}).ToString(), "[Connection LIA=1 LIB2 PIA=3 PIB4]");
    EXPECT_EQ((CellData{.X = 1, .Y = 2, .Index = 9, .Pos = {1, 2}}).ToString(),
              "[CellData X=1 Y=2 Idx=9 Pos=(1.0, 2.0)]");
}

TEST(QxImageVectorizationTest, TiesAnglesAndCrossingsOfPolylines) {
    const Polyline square{{1, 0}, {-1, 0}, {0, 3}, {0, 1}};
    // Three points lie at distance 1 from the origin and tie as nearest; (0, 3) is farther away.
    EXPECT_EQ(CountNearest(square, Vec2(0), Vec2(1, 0)), 3);
    // The function only separates points that already tie on distance. It scores the three as 0, 1
    // and 0, which leaves two; (0, 3) scores 0 as well but is not counted.
    EXPECT_EQ(CountNearest(square, Vec2(0), Vec2(0), [](Vec2, Vec2 q) { return q.x < 0 ? 1.0f : 0.0f; }), 2);
    EXPECT_EQ(CountNearest({}, Vec2(0), Vec2(1, 0)), 0);

    const Node center{.Id = 1, .OldPosition2D = {1, 1}};
    // The angle runs from the centre node to the other one, measured from the x axis: (1, 3) lies
    // straight along y, a quarter turn, and (0, 1) lies along -x, a half turn.
    EXPECT_FLOAT_EQ(NodeAngle(center, Node{.Id = 2, .OldPosition2D = {1, 3}}), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(NodeAngle(center, Node{.Id = 3, .OldPosition2D = {0, 1}}), std::numbers::pi_v<float>);

    const Polyline hook{{0, 0}, {2, 0}, {2, 2}};
    // The segment crosses the hook's first part at (1, 0). The end of the range, 9, lies past the
    // last point and is cut back.
    EXPECT_TRUE(IsSegmentIntersectingLine({1, -1}, {1, 1}, 0, 9, hook));
    // Starting at 1 leaves out the first part, the one that is crossed.
    EXPECT_FALSE(IsSegmentIntersectingLine({1, -1}, {1, 1}, 1, 9, hook));
    // This segment would cross the second part at (2, 1), but the range ends before it.
    EXPECT_FALSE(IsSegmentIntersectingLine({1, 1}, {3, 1}, 0, 1, hook));
    EXPECT_FALSE(IsSegmentIntersectingLine({1, -1}, {1, 1}, 0, 9, {{1, 0}}));
    // A start below zero is not cut back as a large end is; it throws.
    EXPECT_THROW(IsSegmentIntersectingLine({1, -1}, {1, 1}, -1, 9, hook), std::out_of_range);
}

} // namespace
