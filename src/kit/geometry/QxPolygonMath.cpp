/*
 * Answers questions about polygons and triangles in the plane: bounds, edges, containment,
 * overlap, convexity, hull and simplification. `Polygon` holds the corners, and its edge tests
 * walk them through `Get`, whose wrapping index closes the outline. Containment in a polygon goes
 * through `Triangulate`, which cleans the corner list, handles three corners itself and leaves
 * larger rings to the override or the built-in triangulation. `Triangle` is a polygon of exactly
 * three corners with its own direct containment test, and a `TriangleSoup` compares its triangles
 * pair by pair. `Bounds` is a stored copy, so code that moves corners has to call `RecalcBounds`
 * before `Bounds` is read again.
 */
#include "kit/geometry/QxPolygonMath.h"

#include "engine/core/Errors.h"
#include "engine/graphics/Gizmos.h"
#include "kit/QxMathHelper.h"
#include "kit/geometry/detail/Triangulation.h"

#include <fmt/core.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace QxPolygonMath {
namespace {

using Engine::Vec2;

constexpr float LargestFloat = std::numeric_limits<float>::max();
/// Corners closer than this on both axes make no triangle.
constexpr float CoincidentCorners = 0.000001f;

/// One triangle of the three corners, none when they coincide.
std::vector<Triangle> OneTriangle(std::span<const Vec2> corners) {
    // Checked here with the same limit as in `Triangle::Init`, which would raise an error for such
    // corners; triangulating should give an empty list instead.
    const Engine::Rect bounds = Polygon(corners).Bounds;
    if (bounds.Size.x <= CoincidentCorners && bounds.Size.y <= CoincidentCorners) {
        return {};
    }
    return {Triangle(corners)};
}

// The side of the line from p through q on which r lies: 1 for left (counter-clockwise), -1 for
// right, 0 for on the line or when q equals p.
int Turn(Vec2 p, Vec2 q, Vec2 r) {
    const float cross = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

Vec2 NextHullPoint(const std::vector<Vec2>& points, Vec2 p) {
    // Starting from p itself makes the first turn 0, so the first point apart from p is taken.
    // After that each point to the right of p-q replaces q, until none is left on that side. If
    // all points coincide with p, p comes back.
    Vec2 q = p;
    for (const Vec2 r : points) {
        const int t = Turn(p, q, r);
        if (t == -1 || (t == 0 && glm::distance(p, r) > glm::distance(p, q))) {
            q = r;
        }
    }
    return q;
}

// The cross product of a - b and c - b. Its sign is the reverse of `Turn`: (0, 0), (1, 0), (1, 1)
// turns counter-clockwise and gives -1.
float CrossProductLength(float ax, float ay, float bx, float by, float cx, float cy) {
    return (ax - bx) * (cy - by) - (ay - by) * (cx - bx);
}

std::vector<Vec2> Simplify(const std::vector<Vec2>& points, int start, int end, float epsilon, int depthLimit) {
    int far = start;
    float dmax = 0;
    for (int i = start; i <= end; ++i) {
        const float d = QxMathHelper::MinDistanceToLineSegment(points[start], points[end], points[i]);
        if (d > dmax) {
            far = i;
            dmax = d;
        }
    }
    // A deviation of exactly epsilon does not split. For (0, 0), (2, 3), (4, 0) the middle point
    // lies 3 off the line, so it stays for epsilon 1 and goes for epsilon 3.
    if (depthLimit > 0 && epsilon < dmax) {
        std::vector<Vec2> left = Simplify(points, start, far, epsilon, depthLimit - 1);
        const std::vector<Vec2> right = Simplify(points, far, end, epsilon, depthLimit - 1);
        // The split point ends the left half and starts the right one, so one copy has to go.
        left.pop_back();
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    return {points[start], points[end]};
}

} // namespace

Polygon::Polygon(std::span<const Vec2> points) : Points(points.begin(), points.end()) {
    if (Points.empty()) {
        throw Engine::ArgumentError("a polygon needs at least one corner");
    }
    RecalcBounds();
}

void Polygon::RecalcBounds() {
    // Seeding with a real corner keeps the origin out of the bounds; `at` raises an error if
    // `Points` has been emptied since construction.
    Vec2 min = Points.at(0);
    Vec2 max = min;
    for (const Vec2 p : Points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Bounds = {min, max - min};
}

Vec2 Polygon::Get(int i) const {
    return QxMathHelper::GetWrapped(Points, i);
}

Engine::Vec3 Polygon::Get3D(int i) const {
    const Vec2 p = Get(i);
    return {p.x, 0, p.y};
}

Engine::Walk<Edge> Polygon::WalkEdges() const {
    // The size is read again on each step. A single corner yields one edge from the corner to
    // itself, two corners yield the same edge there and back.
    for (int i = 0; i < static_cast<int>(Points.size()); ++i) {
        co_yield Edge{Get(i), Get(i + 1)};
    }
}

Engine::Sequence<Edge> Polygon::EnumEdges() const {
    return {&Polygon::WalkEdges, this};
}

bool Polygon::IsCornerPoint(Vec2 point, float epsilon) const {
    return std::ranges::any_of(Points, [&](Vec2 corner) { return glm::distance(corner, point) <= epsilon; });
}

bool Polygon::HasEdge(Vec2 a, Vec2 b, float epsilon) const {
    for (const Edge& edge : EnumEdges()) {
        const auto near = [&](Vec2 u, Vec2 v) { return glm::distance(u, v) <= epsilon; };
        // Neighbouring outlines of the same winding run along their shared edge in opposite
        // directions, so both pairings of the ends must be tried.
        if ((near(edge.a, a) && near(edge.b, b)) || (near(edge.a, b) && near(edge.b, a))) {
            return true;
        }
    }
    return false;
}

bool Polygon::HasEdgeInCommon(const Engine::Sequence<Edge>& edges, float epsilon) const {
    for (const Edge& edge : edges) {
        if (HasEdge(edge.a, edge.b, epsilon)) {
            return true;
        }
    }
    return false;
}

float Polygon::MinEdgePointsDistance(const Engine::Sequence<Edge>& edges) const {
    float best = LargestFloat;
    for (const Edge& e : edges) {
        for (const Edge& o : EnumEdges()) {
            // For (0, 0)-(4, 0) against (4, 0)-(0, 0) the straight pairing gives 4 and the swapped
            // one 0, so the result is 0. Taking the larger distance of a pairing keeps edges that
            // merely share one corner from counting as equal.
            const float m = std::min(std::max(glm::distance(e.a, o.a), glm::distance(e.b, o.b)),
                                     std::max(glm::distance(e.a, o.b), glm::distance(e.b, o.a)));
            best = std::min(best, m);
        }
    }
    return best;
}

void Polygon::Scale(float f) {
    // The centre comes from the stored bounds, which must be current, and is fixed before any
    // corner moves. With bounds from 0 to 4 and f = 0.5, 0 moves to 1 and 4 to 3; a negative f
    // mirrors the corners through the centre.
    const Vec2 m = Bounds.Min + Bounds.Size * 0.5f;
    for (Vec2& p : Points) {
        p = m + (p - m) * f;
    }
    RecalcBounds();
}

std::vector<Triangle> Polygon::Triangulate() const {
    if (Points.size() < 3) {
        return {};
    }
    if (Points.size() == 3) {
        return OneTriangle(Points);
    }
    std::vector<Vec2> kept;
    for (int i = 0; i < static_cast<int>(Points.size()); ++i) {
        // The first corner is compared with the last, so an outline that repeats its first corner
        // at the end loses the duplicate: (0, 0), (4, 0), (4, 4), (0, 0) keeps three corners.
        if (glm::distance(Points[i], Get(i - 1)) > 0.001f) {
            kept.push_back(Points[i]);
        }
    }
    if (kept.size() < 3) {
        return {};
    }
    // Counted again after the cleaning, so the override sees only rings of at least four kept
    // corners.
    if (kept.size() == 3) {
        return OneTriangle(kept);
    }
    if (OverrideTriangulateAlgorithm) {
        return OverrideTriangulateAlgorithm(kept);
    }
    return Detail::TriangulateRing(kept);
}

bool Polygon::Contains(Vec2 p) const {
    // Triangulates anew on each call; for many points against one polygon it is cheaper to keep
    // the triangles and ask them. A polygon that gives no triangles contains nothing.
    return std::ranges::any_of(Triangulate(), [&](const Triangle& t) { return t.Contains(p); });
}

std::string Polygon::ToString() const {
    std::string text;
    for (const Vec2 p : Points) {
        text += fmt::format("({:.1f}, {:.1f}) | ", p.x, p.y);
    }
    return text;
}

void Polygon::DrawAsGizmos(Engine::Vec3 root, Engine::Color color) const {
    // The colour is set on `Gizmos` itself and is not put back here.
    Engine::Gizmos::SetColor(color);
    for (int i = 0; i < static_cast<int>(Points.size()); ++i) {
        Engine::Gizmos::DrawLine(root + Get3D(i), root + Get3D(i + 1));
    }
}

Triangle::Triangle(std::span<const Vec2> points) : Polygon(points) {
    // The base constructor has already refused an empty list and set `Bounds`, which `Init` reads
    // along with exactly three corners.
    if (Points.size() != 3) {
        throw Engine::ArgumentError(fmt::format("a triangle of {} corners", Points.size()));
    }
    Init();
}

// The temporary array lives until the other constructor is done, by which time the corners have
// been copied.
Triangle::Triangle(Vec2 a, Vec2 b, Vec2 c) : Triangle(std::array{a, b, c}) {}

void Triangle::Init() {
    // A circle around the centroid that holds all corners, not the smallest one: (0, 0), (3, 0),
    // (0, 3) gives the centre (1, 1) and the radius √5, about 2.24.
    EnclosingSpherePosition = (Points[0] + Points[1] + Points[2]) / 3.0f;
    EnclosingSphereRadius = 0;
    for (const Vec2 p : Points) {
        EnclosingSphereRadius = std::max(EnclosingSphereRadius, glm::distance(EnclosingSpherePosition, p));
    }
    if (Bounds.Size.x <= CoincidentCorners && Bounds.Size.y <= CoincidentCorners) {
        throw Engine::ArgumentError("this is not a triangle, this is crap");
    }
}

float Triangle::Area() const {
    const Vec2 p0 = Points[0];
    const Vec2 p1 = Points[1];
    const Vec2 p2 = Points[2];
    // Half the cross product of the two sides from the first corner: (0, 0), (4, 0), (0, 4) gives
    // 8, and -8 with two corners swapped.
    return ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
}

bool Triangle::Contains(Vec2 p) const {
    // A sign of exactly 0 puts the point on that edge's line. Inside or on the outline means no two signs disagree;
    // judging the boundary by a distance instead would lose points of an edge to rounding.
    const auto side = [&](Vec2 u, Vec2 v) { return (p.x - v.x) * (u.y - v.y) - (u.x - v.x) * (p.y - v.y); };
    // For (0, 0), (4, 0), (0, 4), the point (1, 1) gives 4, 8, 4 and is inside, while (5, 1) gives
    // 4, -8, 20 and is outside. The opposite winding flips all three signs, which leaves the
    // answer as it is.
    const std::array signs = {side(Points[0], Points[1]), side(Points[1], Points[2]), side(Points[2], Points[0])};
    const bool anyNegative = std::ranges::any_of(signs, [](float s) { return s < 0; });
    const bool anyPositive = std::ranges::any_of(signs, [](float s) { return s > 0; });
    return !(anyNegative && anyPositive);
}

bool Triangle::Overlaps(const Triangle& tri) const {
    for (int i = 0; i < 3; ++i) {
        // Both directions are needed: a small triangle inside a large one holds none of the large
        // one's corners. Touching at a corner counts, since `Contains` includes the outline.
        if (Contains(tri.Points[i]) || tri.Contains(Points[i])) {
            return true;
        }
    }
    return false;
}

Vec2 Triangle::OtherPoint(Vec2 a, Vec2 b, float /*epsilon*/) const {
    int best = 0;
    // Below any distance, so the first corner is always taken as a candidate; on a tie the earlier
    // corner stays. Picking the farthest one needs no tolerance, even if `a` and `b` are slightly
    // off the triangle's own corners.
    float bestDistance = -1;
    for (int i = 0; i < 3; ++i) {
        const float d = std::min(glm::distance(Points[i], a), glm::distance(Points[i], b));
        if (d > bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return Points[best];
}

bool TriangleSoup::Overlaps(const TriangleSoup& soup) const {
    for (const Triangle& t : Triangles) {
        // Each pair is tested in full, so the cost grows with the product of the two counts. An
        // empty soup overlaps nothing.
        for (const Triangle& u : soup.Triangles) {
            if (t.Overlaps(u)) {
                return true;
            }
        }
    }
    return false;
}

void TriangleSoup::DrawAsGizmos(Engine::Vec3 root, Engine::Color color) const {
    for (const Triangle& t : Triangles) {
        t.DrawAsGizmos(root, color);
    }
}

std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float epsilon) {
    if (points.size() < 4) {
        return points;
    }
    // The start must be a corner of the hull: of the points of least x, only the lowest and the highest are, and
    // the earlier of those two starts. A start in the middle of an edge would walk back over itself.
    float minX = LargestFloat;
    for (const Vec2 p : points) {
        minX = std::min(minX, p.x);
    }
    float lowY = LargestFloat;
    float highY = -LargestFloat;
    for (const Vec2 p : points) {
        if (p.x == minX) {
            lowY = std::min(lowY, p.y);
            highY = std::max(highY, p.y);
        }
    }
    // The limits were copied from the points themselves, so the exact comparisons find a match for
    // finite coordinates and `start` can be dereferenced.
    const auto start =
        std::ranges::find_if(points, [&](Vec2 p) { return p.x == minX && (p.y == lowY || p.y == highY); });

    std::vector<Vec2> hull{*start};
    // The hull grows while it is walked. Once the next corner is already known nothing is added,
    // and the index runs into the end. The corners of a square give four entries, and the fifth
    // step, back to the start, is not stored. The point count bounds the walk in any case.
    for (std::size_t index = 0; index < hull.size() && index < points.size(); ++index) {
        const Vec2 q = NextHullPoint(points, hull[index]);
        // Compared with every corner so far, not just the start. A new corner within epsilon of a
        // known one also ends the walk, so epsilon has to be smaller than the gaps between hull
        // corners.
        const bool isKnown = std::ranges::any_of(hull, [&](Vec2 h) { return glm::distance(q, h) <= epsilon; });
        if (!isKnown) {
            hull.push_back(q);
        }
    }
    return hull;
}

bool IsClockwise(const std::vector<Vec2>& polygon) {
    float sum = 0;
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i) {
        const Vec2 pi = QxMathHelper::GetWrapped(polygon, i);
        const Vec2 pn = QxMathHelper::GetWrapped(polygon, i + 1);
        // Adds up to twice the area, positive for clockwise: (0, 0), (0, 4), (4, 4), (4, 0) gives
        // 4 * 8 = 32 from its top edge and 0 from the others.
        sum += (pn.x - pi.x) * (pi.y + pn.y);
    }
    return sum >= 0;
}

std::vector<Vec2> SimplifyPolygon(const std::vector<Vec2>& pointList, int start, int end, float epsilon,
                                  int depthLimit) {
    // Written as a negation so that NaN is refused too. This comes before the shortcut for short
    // lists, so a bad epsilon raises an error even for an empty one.
    if (!(epsilon >= 0)) {
        throw Engine::ArgumentError(fmt::format("epsilon {} is negative", epsilon));
    }
    if (pointList.size() <= 2) {
        return pointList;
    }
    if (start < 0 || end >= static_cast<int>(pointList.size()) || start > end) {
        throw Engine::ArgumentOutOfRangeError(
            fmt::format("the range {} .. {} does not lie within {} points", start, end, pointList.size()));
    }
    return Simplify(pointList, start, end, epsilon, depthLimit);
}

std::vector<Vec2> SimplifyPolygon(const std::vector<Vec2>& pointList, float epsilon) {
    // An empty list makes the end -1, but it is returned before the range is checked. The closing
    // edge plays no part, so the first and last corners stay even when they lie on a straight
    // stretch.
    return SimplifyPolygon(pointList, 0, static_cast<int>(pointList.size()) - 1, epsilon, 32);
}

QxTuple<int, Vec2, Vec2> FindNearestPolygonEdge(const std::vector<Vec2>& polygon, Vec2 pos) {
    float best = LargestFloat;
    QxTuple<int, Vec2, Vec2> result{0, Vec2(0), Vec2(0)};
    const int count = static_cast<int>(polygon.size());
    for (int i = 0; i < count; ++i) {
        const Vec2 start = polygon[i];
        const Vec2 end = polygon[(i + 1) % count];
        const float d = QxMathHelper::MinDistanceToLineSegment(start, end, pos);
        // The strict comparison keeps the lower index when a shared corner is equally near to two
        // edges. The closing edge has the index count - 1.
        if (d < best) {
            best = d;
            result = {i, start, end};
        }
    }
    return result;
}

bool SimplePolygonContainsPoint(const std::vector<Vec2>& polygon, Vec2 testP) {
    const int count = static_cast<int>(polygon.size());
    if (count <= 2) {
        return false;
    }
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vec2 pi = polygon[i];
        const Vec2 pj = polygon[j];
        // Counts the edges crossed by a ray from the point towards +x. The first test takes only
        // edges with ends on different sides of the ray's height, so a horizontal edge never
        // reaches the division and a corner on the ray is not counted twice in passing. In a
        // square from 0 to 4, (1, 1) crosses only the right side and is inside; (-1, 1) crosses
        // two sides and is outside.
        if ((testP.y < pi.y) != (testP.y < pj.y) && testP.x < (pj.x - pi.x) * (testP.y - pi.y) / (pj.y - pi.y) + pi.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool HasPolygonIntersections(const std::vector<Vec2>& polygon, float epsilon) {
    const int count = static_cast<int>(polygon.size());
    const auto at = [&](int i) { return QxMathHelper::GetWrapped(polygon, i); };
    for (int i = 0; i < count; ++i) {
        for (int k = i + 1; k < count; ++k) {
            const std::array ends = {at(i), at(i + 1), at(k), at(k + 1)};
            const auto x = QxMathHelper::IntersectLines(ends[0], ends[1], ends[2], ends[3], true);
            // Neighbouring edges meet at their shared corner, which this test filters out. The bow
            // tie (0, 0), (4, 4), (4, 0), (0, 4) crosses at (2, 2), far from all four ends, and
            // counts.
            if (x && std::ranges::none_of(ends, [&](Vec2 e) { return glm::distance(*x, e) <= epsilon; })) {
                return true;
            }
        }
    }
    return false;
}

bool IsConvex(const std::vector<Vec2>& points) {
    const auto count = points.size();
    if (count <= 2) {
        return true;
    }
    bool gotNegative = false;
    bool gotPositive = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 u = points[i];
        const Vec2 v = points[(i + 1) % count];
        const Vec2 w = points[(i + 2) % count];
        // A straight corner gives 0 and sets neither flag. In the L shape (0, 0), (4, 0), (4, 2),
        // (2, 2), (2, 4), (0, 4) the corner (4, 0) gives -8 and the inner corner (2, 2) gives 4,
        // so it is not convex.
        const float cross = CrossProductLength(u.x, u.y, v.x, v.y, w.x, w.y);
        gotNegative = gotNegative || cross < 0;
        gotPositive = gotPositive || cross > 0;
        if (gotNegative && gotPositive) {
            return false;
        }
    }
    return true;
}

} // namespace QxPolygonMath
