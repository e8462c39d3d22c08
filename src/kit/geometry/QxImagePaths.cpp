/*
 * Traces the selected pixels of a picture into polylines and turns those into a node graph or into
 * coloured areas. BuildPaths works in a fixed order: border distances and colour regions,
 * selection of cells, chaining, dropping short lines, simplifying, uncrossing, and last the
 * connections. Lines and colours are parallel lists and connections name points by index, so lines
 * are dropped and simplified before connections are looked for. The helpers share a grid of
 * optional colours in which an empty entry means not selected or already used by a chain.
 * CreateNodes and CreateAreas then place the 2D points along two 3D axes.
 */
#include "engine/core/Errors.h"
#include "kit/QxMathHelper.h"
#include "kit/geometry/QxImageVectorization.h"
#include "kit/geometry/QxPolygonMath.h"
#include "kit/geometry/detail/PictureSize.h"

#include <fmt/core.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace QxImageVectorization {
namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

constexpr float LargestFloat = std::numeric_limits<float>::max();

using Cells = std::vector<std::optional<Color>>;
using Normals = std::vector<std::optional<Vec2>>;

// Sums the offsets to those of the 3 x 3 pixels that are traced, so the result points into the
// shape. With traced pixels at dx 0 and 1 only, the sum is (3, 0) over 6 pixels, which normalises
// to (1, 0). Places outside the picture count as traced, so the picture's edge does not bend the
// direction.
Vec2 CalculatePixelNormal(std::span<const Color> pixels, int w, int h, int x, int y,
                          const PathPredicate& funIsPathPixel) {
    Vec2 sum(0);
    int n = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int nx = x + dx;
            const int ny = y + dy;
            const bool isOutside = nx < 0 || nx >= w || ny < 0 || ny >= h;
            if (isOutside || funIsPathPixel(nx, ny, pixels[nx + static_cast<std::size_t>(ny) * w])) {
                sum += Vec2(static_cast<float>(dx), static_cast<float>(dy));
                ++n;
            }
        }
    }
    return n == 0 ? Vec2(0) : Engine::Normalized(sum / static_cast<float>(n));
}

// Counts within a square window clipped to the picture; the centre cell counts too if it is taken.
int CountNonNullCells(const Cells& cells, int x, int y, int w, int h, int d) {
    int count = 0;
    for (int i = std::max(0, x - d); i <= std::min(w - 1, x + d); ++i) {
        for (int j = std::max(0, y - d); j <= std::min(h - 1, y + d); ++j) {
            count += cells[i + static_cast<std::size_t>(j) * w] ? 1 : 0;
        }
    }
    return count;
}

// The cell must hold a colour, because the optional is dereferenced unchecked; both callers test
// that first. A cell without a normal gets the zero vector.
CellData MakeCell(const Cells& cells, const Normals& normals, int w, int x, int y) {
    const std::size_t index = x + static_cast<std::size_t>(y) * w;
    return {.X = x,
            .Y = y,
            .Index = static_cast<int>(index),
            .Pos = Vec2(static_cast<float>(x), static_cast<float>(y)),
            .Color = *cells[index],
            .Normal = normals[index].value_or(Vec2(0))};
}

// Scans column by column, so chains start at the leftmost cell still held and, within that column,
// at the smallest y.
std::optional<CellData> FindNonFreeCell(const Cells& cells, const Normals& normals, int w, int h) {
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (cells[x + static_cast<std::size_t>(y) * w]) {
                return MakeCell(cells, normals, w, x, y);
            }
        }
    }
    return std::nullopt;
}

// Walks greedily from cellData, moving each taken cell from the grid into result until nothing is
// in reach or the limit is met. The caller must have emptied the starting cell already, or the
// walk would pick it again at distance 0.
void ExpandCell(Cells& cells, const Normals& normals, int cw, int ch, const std::vector<int>& cellGroups,
                CellData cellData, int expandScanDelta, int maxLineSize, std::vector<CellData>& result) {
    if (expandScanDelta < 0) {
        return;
    }
    const int delta = expandScanDelta;
    while (true) {
        float best = LargestFloat;
        std::optional<CellData> chosen;
        const int group = cellGroups[cellData.Index];
        for (int dx = -delta; dx <= delta; ++dx) {
            for (int dy = -delta; dy <= delta; ++dy) {
                const int x = cellData.X + dx;
                const int y = cellData.Y + dy;
                if (x < 0 || x >= cw || y < 0 || y >= ch) {
                    continue;
                }
                const std::size_t index = x + static_cast<std::size_t>(y) * cw;
                // Only cells of the same colour region qualify, so a chain does not jump to a
                // neighbouring colour even when it is closer.
                if (!cells[index] || cellGroups[index] != group) {
                    continue;
                }
                // The ring around the current cell decides first and the normals only settle ties
                // within it. For unit normals the second term lies between 0 and 2, so a cell one
                // step away with the opposite normal costs 102 and still beats one two steps away
                // with the same normal, at 200.
                const float cost = 100.0f * static_cast<float>(std::max(std::abs(dx), std::abs(dy))) +
                                   (1 - glm::dot(normals[index].value_or(Vec2(0)), cellData.Normal));
                // The strict comparison keeps the first of equal candidates, the one with the
                // smallest dx and then the smallest dy.
                if (cost < best) {
                    best = cost;
                    chosen = MakeCell(cells, normals, cw, x, y);
                }
            }
        }
        if (!chosen) {
            return;
        }
        result.push_back(*chosen);
        cells[chosen->Index].reset();
        // The limit is tested after the push, so a call adds one cell, if one is in reach, even
        // when result is already full on entry.
        if (static_cast<int>(result.size()) >= maxLineSize) {
            return;
        }
        cellData = *chosen;
    }
}

// A linear mapping without an offset: the 2D origin lands on the 3D origin, and the axes' lengths
// set the scale.
Vec3 Place(Vec2 p, Vec3 axisX, Vec3 axisY) {
    return axisX * p.x + axisY * p.y;
}

std::string Text(Vec2 v) {
    return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
}

} // namespace

std::string CellData::ToString() const {
    return fmt::format("[CellData X={} Y={} Idx={} Pos={}]", X, Y, Index, Text(Pos));
}

std::string Connection::ToString() const {
    return fmt::format("[Connection LIA={} LIB{} PIA={} PIB{}]", LineIndexA, LineIndexB, PointIndexA, PointIndexB);
}

// Serves to walk on along a polyline: at a node linked to 1 and 3, coming from 1 gives 3, and an
// open end linked only to 1 gives none. At a node with more links the order of Connected decides,
// and CreateNodes puts the polyline's own neighbours ahead of the connections.
std::optional<int> Node::GetOtherConnected(int notThisOne) const {
    const auto other = std::ranges::find_if(Connected, [&](int id) { return id != notThisOne; });
    return other == Connected.end() ? std::nullopt : std::optional(*other);
}

std::string Node::ToString() const {
    std::string connections;
    for (const int id : Connected) {
        connections += fmt::format("{} | ", id);
    }
    return fmt::format("[Node Id={} Pos=({:.1f}, {:.1f}, {:.1f}) Conns={}]", Id, Position.x, Position.y, Position.z,
                       connections);
}

// Ends are compared exactly, which works for the callers here because they pass points copied from
// one polyline. Two separate points at the same place count as shared as well.
bool Detail::SegmentsCross(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    // Neighbouring segments of a polyline meet at their shared point, which is no crossing.
    if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1) {
        return false;
    }
    return QxMathHelper::IntersectLines(a0, a1, b0, b1, true).has_value();
}

// Undoes a crossing by reversing the stretch between the two segments. For (0,0), (1,1), (1,0),
// (0,1), segment 0-1 crosses segment 2-3; reversing points 1 to 2 gives (0,0), (1,0), (1,1),
// (0,1), which has no crossing. There is one pass, and pairs already tested are not looked at
// again after a later reversal.
void Detail::RemoveCrossings(Polyline& line, bool isClosed) {
    const int n = static_cast<int>(line.size());
    // With fewer than four points every two segments share a point, closed outlines included, so
    // nothing can cross.
    if (n < 4) {
        return;
    }
    const auto at = [&](int i) { return QxMathHelper::GetWrapped(line, i); };
    // An open stroke has segments from point 0 to point n - 1 only; an outline also closes back to its start.
    const int lastEnd = isClosed ? n : n - 1;
    for (int i = 0; i < n; ++i) {
        // Segment i to i + 1 is compared with segment j - 1 to j. Starting at i + 3 skips the next
        // segment, which shares point i + 1. For an outline, j = n stands for point 0 through the
        // wrapped access.
        for (int j = i + 3; j <= lastEnd; ++j) {
            if (SegmentsCross(at(i), at(i + 1), at(j - 1), at(j))) {
                // The end iterator is exclusive, so points i + 1 to j - 1 turn round while i and j
                // stay in place.
                std::reverse(line.begin() + (i + 1), line.begin() + j);
            }
        }
    }
    // These two segments lie on either side of the closing one. Swapping the first and last points
    // exchanges their outer ends, which uncrosses them.
    if (isClosed && SegmentsCross(at(0), at(1), at(n - 1), at(n - 2))) {
        std::swap(line.front(), line.back());
    }
}

Paths BuildPaths(const Engine::Texture& tex, const RasterConfig& config, const DebugCallback& callbackDebugData,
                 const PathPredicate& funIsPathPixel) {
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(tex.Width()) * tex.Height());
    // Rows form the outer loop because the other overload expects pixel (x, y) at x + y * w.
    for (int y = 0; y < tex.Height(); ++y) {
        for (int x = 0; x < tex.Width(); ++x) {
            pixels.push_back(tex.Pixels().At(x, y));
        }
    }
    return BuildPaths(pixels, tex.Width(), tex.Height(), config, callbackDebugData, funIsPathPixel);
}

Paths BuildPaths(std::span<const Color> pixels, int w, int h, const RasterConfig& config,
                 const DebugCallback& callbackDebugData, const PathPredicate& funIsPathPixel) {
    // Has to run before the pixel lambda is used, since that indexes the span without a bounds
    // check.
    Detail::CheckSize(w, h, pixels.size());
    const auto pixel = [&](int x, int y) { return pixels[x + static_cast<std::size_t>(y) * w]; };

    // The raster stage: distances, colour regions, and the cells taken.
    const std::vector<int> distances =
        CalculateBorderDistance(w, h, [&](int x, int y) { return funIsPathPixel(x, y, pixel(x, y)); });
    const std::vector<int> groups =
        CalculateFloodFillRegions(pixels, w, h, config.FloodFillColorResolution, config.FloodFillAlphaCancelsColor);
    Cells cells(static_cast<std::size_t>(w) * h);
    Normals normals(cells.size());
    const int o = config.CenterMaxCellOverSize;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int v = distances[x + static_cast<std::size_t>(y) * w];
            bool isCandidate = false;
            if (config.IsArea) {
                isCandidate = v == 1;
            } else {
                // The window includes the pixel itself, so v >= m holds only where v equals the
                // window's maximum. Across a stroke 3 pixels wide the distances are 1 2 1 and the
                // middle is taken; at 4 wide they are 1 2 2 1 and both middle pixels are
                // candidates, which the neighbour limit below can thin out.
                int m = 0;
                for (int i = std::max(0, x - o); i <= std::min(w - 1, x + o); ++i) {
                    for (int j = std::max(0, y - o); j <= std::min(h - 1, y + o); ++j) {
                        m = std::max(m, distances[i + static_cast<std::size_t>(j) * w]);
                    }
                }
                // Without v > 0, a window wholly outside the traced shape would qualify, with 0 as
                // its maximum.
                isCandidate = v > 0 && v >= m;
            }
            // Counts only cells taken so far, so the result depends on the scan order. A limit of
            // 1 leaves no two taken cells touching, even diagonally, and a limit of 0 takes none.
            if (isCandidate && CountNonNullCells(cells, x, y, w, h, 1) < config.MaxNeighbours) {
                cells[x + static_cast<std::size_t>(y) * w] = pixel(x, y);
                normals[x + static_cast<std::size_t>(y) * w] = CalculatePixelNormal(pixels, w, h, x, y, funIsPathPixel);
            }
        }
    }

    // Chaining: from the first free cell both ways, always to the cheapest free cell nearby.
    Cells work = cells;
    // Equals the number of cells still held in work: each cell of a path was emptied exactly once,
    // so subtracting the path's size keeps the two in step. That is why start holds a value
    // whenever the loop runs.
    auto remaining = std::ranges::count_if(work, [](const auto& cell) { return cell.has_value(); });
    std::vector<Polyline> lines;
    std::vector<Color> colours;
    while (remaining > 0) {
        const std::optional<CellData> start = FindNonFreeCell(work, normals, w, h);
        colours.push_back(start->Color);
        work[start->Index].reset();
        std::vector<CellData> path{*start};
        ExpandCell(work, normals, w, h, groups, *start, config.ExpandScanDelta, config.MaxLinePoints, path);
        // The first walk leads away from the start, so turning it round puts the start last and
        // the second walk continues from there. A start S with first walk a, b and second walk c
        // gives b, a, S, c.
        std::ranges::reverse(path);
        ExpandCell(work, normals, w, h, groups, *start, config.ExpandScanDelta, config.MaxLinePoints, path);
        Polyline points;
        for (const CellData& cell : path) {
            points.push_back(cell.Pos);
        }
        if (config.FixCrossings) {
            Detail::RemoveCrossings(points, config.IsArea);
        }
        lines.push_back(std::move(points));
        remaining -= static_cast<long>(path.size());
    }

    // Runs from the back so that erasing an entry does not shift those still to be checked, and
    // erases from both lists to keep colours matched to lines. The length is tested before
    // simplifying, so a kept line may end up with fewer points than the limit.
    for (std::size_t k = lines.size(); k-- > 0;) {
        if (static_cast<int>(lines[k].size()) < config.MinLinePoints) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
            colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    for (Polyline& line : lines) {
        for (int run = 0; run < config.SimplifyRuns; ++run) {
            line = QxPolygonMath::SimplifyPolygon(line, config.SimplifyEpsion);
        }
    }

    // Swapping a pair of points moves no point of a connection, so it comes first; the indexes then stay true.
    if (config.FixCrossings) {
        for (Polyline& line : lines) {
            const int n = static_cast<int>(line.size());
            const auto at = [&](int i) { return QxMathHelper::GetWrapped(line, i); };
            // An open line tests only k from 1 to n - 3, so k - 1 and k + 2 exist and its two end
            // points are never swapped. An outline starts at 0 and wraps at both ends; stopping at
            // n - 2 keeps k + 1 a real index for the swap.
            const int first = config.IsArea ? 0 : 1;
            const int last = config.IsArea ? n - 2 : n - 3;
            for (int k = first; k <= last; ++k) {
                if (Detail::SegmentsCross(at(k - 1), at(k), at(k + 1), at(k + 2))) {
                    std::swap(line[k], line[k + 1]);
                }
            }
        }
    }

    // Each line looks for partners on its own, so two ends facing each other can yield a
    // connection from either side; CreateNodes links such a pair once.
    std::vector<Connection> connections;
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        const Polyline& line = lines[l];
        const int n = static_cast<int>(line.size());
        const Vec2 s = line.front();
        const Vec2 e = line.back();
        const QxTuple<int, int> near = FindLineInDist(lines, l, s);
        const QxTuple<int, int> far = FindLineInDist(lines, l, e);
        const float ds = glm::distance(s, lines[near.a][near.b]);
        const float de = glm::distance(e, lines[far.a][far.b]);
        const Connection fromStart{l, near.a, 0, near.b};
        const Connection fromEnd{l, far.a, n - 1, far.b};
        // When both ends are within reach of the same point, only the closer one is joined, and
        // the last point wins a tie. With a limit of 3, distances of 2 from the start and 1.5 from
        // the end give one connection, from the end. In other cases each end is judged alone.
        if (near.a == far.a && near.b == far.b && ds < config.ConnectionDistance && de < config.ConnectionDistance) {
            connections.push_back(ds < de ? fromStart : fromEnd);
        } else {
            if (ds < config.ConnectionDistance) {
                connections.push_back(fromStart);
            }
            if (de < config.ConnectionDistance) {
                connections.push_back(fromEnd);
            }
        }
    }

    // The callback is optional, and calling an empty std::function would throw.
    if (callbackDebugData) {
        callbackDebugData(distances, cells);
    }
    return {std::move(lines), std::move(connections), std::move(colours)};
}

// Creates all nodes first and links them afterwards, so references into the list stay valid while
// links are added. Polylines are linked as open chains: the last point is not tied to the first,
// not even for an outline.
std::vector<Node> CreateNodes(const std::vector<Polyline>& lines, const std::vector<Connection>& connections,
                              Vec3 axisX, Vec3 axisY) {
    std::vector<Node> nodes;
    std::map<std::pair<int, int>, std::size_t> byPoint;
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        for (int p = 0; p < static_cast<int>(lines[l].size()); ++p) {
            const Vec2 point = lines[l][p];
            byPoint[{l, p}] = nodes.size();
            // The size is read before the push, so the id is the node's index plus 1.
            nodes.push_back({.Id = static_cast<int>(nodes.size()) + 1,
                             .Position = Place(point, axisX, axisY),
                             .Connected = {},
                             .OldPosition2D = point});
        }
    }
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        for (int p = 0; p + 1 < static_cast<int>(lines[l].size()); ++p) {
            Node& a = nodes[byPoint.at({l, p})];
            Node& b = nodes[byPoint.at({l, p + 1})];
            a.Connected.push_back(b.Id);
            b.Connected.push_back(a.Id);
        }
    }
    for (const Connection& c : connections) {
        Node& a = nodes[byPoint.at({c.LineIndexA, c.PointIndexA})];
        Node& b = nodes[byPoint.at({c.LineIndexB, c.PointIndexB})];
        if (std::ranges::find(a.Connected, b.Id) == a.Connected.end()) {
            a.Connected.push_back(b.Id);
        }
        if (std::ranges::find(b.Connected, a.Id) == b.Connected.end()) {
            b.Connected.push_back(a.Id);
        }
    }
    return nodes;
}

// Lines of up to two points yield no area, so an area's index can differ from its line's index.
// The colour is looked up by the line's index, and a list too short for it raises
// std::out_of_range.
std::vector<Area> CreateAreas(const std::vector<Polyline>& lines, const std::vector<Connection>& /*connections*/,
                              const std::vector<Color>& colors, Vec3 axisX, Vec3 axisY) {
    std::vector<Area> areas;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Polyline& line = lines[k];
        if (line.size() <= 2) {
            continue;
        }
        Vec2 sum(0);
        // Leaving out the last point keeps an outline that repeats its start from counting that
        // corner twice: (0,0), (4,0), (4,4), (0,0) has its centre at about (2.67, 1.33).
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            sum += line[i];
        }
        Area area{.Color = colors.at(k), .CenterOld = sum / static_cast<float>(line.size() - 1), .PointsOld = line};
        area.Center = Place(area.CenterOld, axisX, axisY);
        for (const Vec2 p : line) {
            area.Points.push_back(Place(p, axisX, axisY));
        }
        areas.push_back(std::move(area));
    }
    return areas;
}

// Scores direction and distance together, the lowest winning and the lower index on a tie. With a
// unit preferredDir, a point 3 ahead scores 0 + 6 and one 2.5 behind scores 2 + 5, so the farther
// one ahead is chosen.
int FindNearest(const Polyline& l, Vec2 p, Vec2 preferredDir,
                const std::function<float(Vec2, Vec2)>& additionalDistanceFun) {
    float best = LargestFloat;
    int result = 0;
    for (int i = 0; i < static_cast<int>(l.size()); ++i) {
        const float extra = additionalDistanceFun ? additionalDistanceFun(p, l[i]) : 0.0f;
        const float score =
            (1 - glm::dot(Engine::Normalized(l[i] - p), preferredDir)) + 2 * (extra + glm::distance(l[i], p));
        if (score < best) {
            best = score;
            result = i;
        }
    }
    return result;
}

// Takes the best point of each other line and compares those by plain distance. Each of those
// lines needs at least one point, because FindNearest returns 0 for an empty one and that index is
// read here.
QxTuple<int, int> FindLineInDist(const std::vector<Polyline>& lines, int ignoreThisLineIndex, Vec2 p) {
    float best = LargestFloat;
    QxTuple<int, int> result{0, 0};
    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
        if (k == ignoreThisLineIndex) {
            continue;
        }
        const int i = FindNearest(lines[k], p, Vec2(0));
        const float d = glm::distance(p, lines[k][i]);
        if (d < best) {
            best = d;
            result = {k, i};
        }
    }
    return result;
}

int CountNearest(const Polyline& l, Vec2 p, Vec2 preferredDir,
                 const std::function<float(Vec2, Vec2)>& additionalDistanceFun) {
    Polyline ahead = l;
    // Sorts a copy, so the caller's line keeps its order; points level with each other along
    // preferredDir stay in their original order.
    std::ranges::stable_sort(ahead, std::greater{}, [&](Vec2 point) { return glm::dot(point - p, preferredDir); });
    float best = LargestFloat;
    int count = 0;
    for (const Vec2 point : ahead) {
        const float sum = (additionalDistanceFun ? additionalDistanceFun(p, point) : 0.0f) + glm::distance(point, p);
        if (sum < best) {
            best = sum;
            count = 1;
        } else if (std::abs(sum - best) < std::numeric_limits<float>::denorm_min()) {
            // Reached only on an exact tie, since the difference must be smaller than the smallest
            // positive float. Sums of 5, 3, 3 leave the count at 1, 1, 2.
            ++count;
        }
    }
    return count;
}

// Lies between -pi and pi and does not depend on the axes used for the 3D positions. Two nodes at
// the same place give 0.
float NodeAngle(const Node& center, const Node& other) {
    const Vec2 d = other.OldPosition2D - center.OldPosition2D;
    return std::atan2(d.y, d.x);
}

bool IsSegmentIntersectingLine(Vec2 a0, Vec2 a1, int lBegin, int lEnd, const Polyline& l) {
    if (l.size() <= 1) {
        return false;
    }
    // Segment k needs point k + 1, so the end is cut to the last segment: with 5 points an lEnd of
    // 10 becomes 4. The stretch from the last point back to the first is not tested.
    const int end = std::min(lEnd, static_cast<int>(l.size()) - 1);
    for (int k = lBegin; k < end; ++k) {
        if (QxMathHelper::IntersectLines(a0, a1, l.at(k), l.at(k + 1), true)) {
            return true;
        }
    }
    return false;
}

} // namespace QxImageVectorization
