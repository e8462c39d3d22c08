/*
 * Cuts polygons along lines and clips them to a rectangle, working on triangles throughout.
 * Clipping triangulates the outline, splits the pieces along the line of each rectangle side in
 * turn, drops those outside and joins the rest over shared edges into larger outlines. A cut
 * triangulates whatever it is given, so even a polygon the line misses comes back in triangles.
 * The epsilon handed down decides both when a crossing counts as a corner and when two edges count
 * as shared.
 */
#include "engine/core/Log.h"
#include "kit/QxMathHelper.h"
#include "kit/geometry/QxPolygonMath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace QxPolygonMath {
namespace {

using Engine::Vec2;

/// Where the infinite line through `l0` and `l1` crosses the segment from `s0` to `s1`, ends included. Worked in
/// double precision, since a small cut of a large triangle would otherwise be off by more than its tolerance.
std::optional<Vec2> CrossSegment(Vec2 l0, Vec2 l1, Vec2 s0, Vec2 s1) {
    const double dx = double(l1.x) - l0.x;
    const double dy = double(l1.y) - l0.y;
    const double ex = double(s1.x) - s0.x;
    const double ey = double(s1.y) - s0.y;
    const double denominator = ex * dy - ey * dx;
    // Zero for a parallel line, for equal `l0` and `l1`, and for a segment of no length.
    if (denominator == 0) {
        return std::nullopt;
    }
    // The position along the segment, 0 at `s0` and 1 at `s1`. The line from (1, 0) to (1, 1)
    // against the segment from (0, 0) to (4, 0) gives 1 / 4 = 0.25, so the point (1, 0).
    const double t = ((double(l0.x) - s0.x) * dy - (double(l0.y) - s0.y) * dx) / denominator;
    if (std::isnan(t) || t < 0 || t > 1) {
        return std::nullopt;
    }
    return Vec2(static_cast<float>(s0.x + t * ex), static_cast<float>(s0.y + t * ey));
}

bool RectContains(const Engine::Rect& rect, Vec2 p) {
    const Vec2 max = rect.Max();
    return rect.Min.x <= p.x && p.x < max.x && rect.Min.y <= p.y && p.y < max.y;
}

bool RectsOverlap(const Engine::Rect& rect, const Engine::Rect& other) {
    const Vec2 max = rect.Max();
    const Vec2 otherMax = other.Max();
    return otherMax.x > rect.Min.x && other.Min.x < max.x && otherMax.y > rect.Min.y && other.Min.y < max.y;
}

std::vector<Polygon> CutTriangleWithLine(const Triangle& tri, Vec2 l0, Vec2 l1, float epsilon) {
    const Vec2 p0 = tri.Points[0];
    const Vec2 p1 = tri.Points[1];
    const Vec2 p2 = tri.Points[2];
    // A crossing at a corner splits no edge and is dropped, so a line through one corner leaves at
    // most the crossing on the opposite edge.
    const auto keep = [&](std::optional<Vec2> x) { return x && !tri.IsCornerPoint(*x, epsilon) ? x : std::nullopt; };
    const std::optional<Vec2> x01 = keep(CrossSegment(l0, l1, p0, p1));
    const std::optional<Vec2> x02 = keep(CrossSegment(l0, l1, p0, p2));
    const std::optional<Vec2> x12 = keep(CrossSegment(l0, l1, p1, p2));
    const int n = int(x01.has_value()) + int(x02.has_value()) + int(x12.has_value());

    std::vector<std::vector<Vec2>> pieces;
    // Two crossings cut off the corner their edges share and leave a quad, listed in outline order
    // so that it does not cross itself. For (0, 0), (4, 0), (0, 4) and the line x = 1, x01 is (1,
    // 0) and x12 is (1, 3), which cuts off (4, 0).
    if (n == 2 && x02 && x12) {
        pieces = {{p0, p1, *x12, *x02}, {*x02, *x12, p2}};
    } else if (n == 2 && x01 && x12) {
        pieces = {{p0, p2, *x12, *x01}, {*x01, *x12, p1}};
    } else if (n == 2) {
        pieces = {{p1, p2, *x02, *x01}, {*x02, *x01, p0}};
    } else if (n == 1 && x01) {
        // A single crossing splits the triangle along the line from there to the opposite corner.
        pieces = {{p0, *x01, p2}, {p2, *x01, p1}};
    } else if (n == 1 && x02) {
        pieces = {{p0, *x02, p1}, {p1, *x02, p2}};
    } else if (n == 1) {
        pieces = {{p0, *x12, p2}, {p0, *x12, p1}};
    } else {
        pieces = {{p0, p1, p2}};
    }

    std::vector<Polygon> result;
    for (const std::vector<Vec2>& piece : pieces) {
        Polygon polygon(piece);
        // A piece without extent on one axis has no area.
        if (polygon.Bounds.Size.x > 0 && polygon.Bounds.Size.y > 0) {
            result.push_back(std::move(polygon));
        }
    }
    return result;
}

void AddCommonTri(Polygon& poly, const Triangle& tri, float epsilon) {
    if (tri.Bounds.Size.x <= epsilon || tri.Bounds.Size.y <= epsilon) {
        Engine::Log::Error("this should not happend");
        return;
    }
    const int count = static_cast<int>(poly.Points.size());
    for (int i = 0; i < count; ++i) {
        const Vec2 a = poly.Get(i);
        const Vec2 b = poly.Get(i + 1);
        if (tri.HasEdge(a, b, epsilon)) {
            // The new corner goes between the two ends of the shared edge. For the closing edge
            // the modulo gives index 0, which is the same place in a closed outline. (0, 0), (4,
            // 0), (0, 4) joined with (4, 0), (4, 4), (0, 4) gets (4, 4) at index 2.
            poly.Points.insert(poly.Points.begin() + (i + 1) % count, tri.OtherPoint(a, b, epsilon));
            poly.RecalcBounds();
            return;
        }
    }
}

} // namespace

std::vector<Polygon> CutPolygonWithLine(const Polygon& p, Vec2 l0, Vec2 l1, float epsilon) {
    std::vector<Polygon> result;
    for (const Triangle& tri : p.Triangulate()) {
        for (Polygon& piece : CutTriangleWithLine(tri, l0, l1, epsilon)) {
            result.push_back(std::move(piece));
        }
    }
    return result;
}

std::vector<Polygon> IntersectPolygonWithAABB(const std::vector<Vec2>& polygon, const Engine::Rect& rect, float epsilon,
                                              int maxSteps) {
    if (polygon.size() < 3) {
        return {};
    }
    // A rectangle is convex, so one that holds all corners holds the whole polygon, which then
    // comes back unsimplified.
    if (std::ranges::all_of(polygon, [&](Vec2 p) { return RectContains(rect, p); })) {
        return {Polygon(polygon)};
    }
    const Vec2 max = rect.Max();
    const std::array corners = {rect.Min, Vec2(rect.Min.x, max.y), max, Vec2(max.x, rect.Min.y)};

    std::vector<Polygon> pieces;
    const Polygon whole(polygon);
    if (RectsOverlap(rect, whole.Bounds)) {
        for (Triangle& tri : whole.Triangulate()) {
            // Stored as a plain `Polygon`, the triangle keeps its corners and bounds but not its
            // enclosing circle.
            pieces.push_back(std::move(tri));
        }
    }
    for (int side = 0; side < 4; ++side) {
        std::vector<Polygon> cut;
        for (const Polygon& piece : pieces) {
            for (Polygon& part : CutPolygonWithLine(piece, corners[side], corners[(side + 1) % 4], epsilon)) {
                cut.push_back(std::move(part));
            }
        }
        pieces = std::move(cut);
    }
    // The cuts run along infinite lines, so they split the plane into nine cells, of which the
    // rectangle is the middle one. The centre of a piece's bounds tells its cell; its corners
    // would not, since those on the upper borders count as outside.
    std::erase_if(
        pieces, [&](const Polygon& piece) { return !RectContains(rect, piece.Bounds.Min + piece.Bounds.Size * 0.5f); });

    if (!pieces.empty()) {
        std::vector<Triangle> tris;
        for (const Polygon& piece : pieces) {
            for (Triangle& tri : piece.Triangulate()) {
                tris.push_back(std::move(tri));
            }
        }
        pieces = CollapseTriangles(tris, epsilon, maxSteps);
    }
    for (Polygon& piece : pieces) {
        piece.Points = SimplifyPolygon(piece.Points, epsilon);
    }
    return pieces;
}

std::vector<Polygon> CollapseTriangles(const std::vector<Triangle>& tris, float epsilon, int maxSteps) {
    if (tris.size() <= 1) {
        return {tris.begin(), tris.end()};
    }
    std::vector<Triangle> rest = tris;
    std::vector<Polygon> result;
    Polygon current(rest.front().Points);
    rest.erase(rest.begin());

    // A step either joins one triangle or closes the current outline and starts the next, so new
    // outlines use up the budget too. With `maxSteps` 2, two triangles sharing an edge become one
    // outline; with 1 they stay apart.
    for (int steps = maxSteps - 1; steps >= 1 && !rest.empty(); --steps) {
        auto pick = rest.end();
        float best = std::numeric_limits<float>::infinity();
        for (auto t = rest.begin(); t != rest.end(); ++t) {
            if (t->HasEdgeInCommon(current.EnumEdges(), epsilon)) {
                const float d = t->MinEdgePointsDistance(current.EnumEdges());
                // Among the triangles that share an edge within epsilon, the one whose edge fits
                // best wins, the earliest on a tie.
                if (pick == rest.end() || d < best) {
                    pick = t;
                    best = d;
                }
            }
        }
        if (pick != rest.end()) {
            AddCommonTri(current, *pick, epsilon);
            // Erased only after the join, which still reads the triangle through `pick`.
            rest.erase(pick);
        } else {
            result.push_back(std::move(current));
            current = Polygon(rest.front().Points);
            rest.erase(rest.begin());
        }
    }
    result.push_back(std::move(current));
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

} // namespace QxPolygonMath
