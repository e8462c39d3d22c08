#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "kit/QxTuple.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Plane geometry on polygons given by their corners, closed from the last corner back to the first. x runs to the
/// right and y up, so counter-clockwise is the positive turn. Tests of a distance against an `epsilon` are inclusive.
namespace QxPolygonMath {

using Edge = QxTuple<Engine::Vec2, Engine::Vec2>;

class Triangle;

class Polygon {
public:
    /// May be edited by anyone; `Bounds` then lags until `RecalcBounds`.
    std::vector<Engine::Vec2> Points;
    Engine::Rect Bounds;

    /// Raises an `ArgumentError` for no points: every polygon has a corner.
    explicit Polygon(std::span<const Engine::Vec2> points);
    Polygon(std::initializer_list<Engine::Vec2> points) : Polygon(std::span(points.begin(), points.size())) {}
    virtual ~Polygon() = default;

    /// Inside or on the outline, by the triangles of `Triangulate`.
    virtual bool Contains(Engine::Vec2 p) const;

    void RecalcBounds();

    /// The index wraps: -1 is the last corner, the corner count the first.
    Engine::Vec2 Get(int i) const;
    /// In the horizontal plane: (x, 0, y).
    Engine::Vec3 Get3D(int i) const;

    /// One edge a corner, from it to the next; the closing edge comes last. The polygon must outlive the walk.
    Engine::Sequence<Edge> EnumEdges() const;

    bool IsCornerPoint(Engine::Vec2 point, float epsilon) const;
    /// In either direction.
    bool HasEdge(Engine::Vec2 a, Engine::Vec2 b, float epsilon) const;
    bool HasEdgeInCommon(const Engine::Sequence<Edge>& edges, float epsilon) const;
    /// Over every pair of a given edge and an own edge: the worse end point distance under the better pairing of the
    /// ends. 0 when an edge coincides with one of the polygon's; the largest float when there are no edges.
    float MinEdgePointsDistance(const Engine::Sequence<Edge>& edges) const;

    /// About the centre of `Bounds`.
    void Scale(float f);

    /// Triangles that cover the polygon without adding corners. Corners within 0.001 of the one before are dropped
    /// first. An outline that crosses or touches itself is repaired first, into the areas it encloses: a bow tie
    /// gives its two lobes, a spike of no width goes. What encloses nothing, such as corners on one line, gives no
    /// triangles.
    std::vector<Triangle> Triangulate() const;

    /// "(x, y) | " for each corner, one decimal each.
    std::string ToString() const;

    /// The outline in the horizontal plane, offset by `root`, as developer's lines.
    void DrawAsGizmos(Engine::Vec3 root, Engine::Color color) const;

private:
    Engine::Walk<Edge> WalkEdges() const;
};

class Triangle : public Polygon {
public:
    /// The centroid and the largest distance from it to a corner; set once, when made.
    Engine::Vec2 EnclosingSpherePosition{0};
    float EnclosingSphereRadius = 0;

    /// Raises an `ArgumentError` for other than three points, and "this is not a triangle, this is crap" when the
    /// corners coincide within 0.000001 on both axes. Corners on one line but apart are a flat triangle.
    explicit Triangle(std::span<const Engine::Vec2> points);
    Triangle(Engine::Vec2 a, Engine::Vec2 b, Engine::Vec2 c);

    /// Positive when the corners run counter-clockwise.
    float Area() const;

    /// Inside or on an edge, for either winding. A flat triangle holds every point of its line.
    bool Contains(Engine::Vec2 p) const override;

    /// Whether either holds a corner of the other; two triangles that only cross, as in a star, do not overlap.
    bool Overlaps(const Triangle& tri) const;

    /// The corner farthest from both `a` and `b`: the third corner, for an edge a-b.
    Engine::Vec2 OtherPoint(Engine::Vec2 a, Engine::Vec2 b, float epsilon) const;

private:
    void Init();
};

class TriangleSoup {
public:
    std::vector<Triangle> Triangles;

    explicit TriangleSoup(std::vector<Triangle> tris) : Triangles(std::move(tris)) {}

    bool Overlaps(const TriangleSoup& soup) const;
    void DrawAsGizmos(Engine::Vec3 root, Engine::Color color) const;
};

/// Replaces the built-in triangulation of polygons of four or more corners, for the whole process, while set.
inline std::function<std::vector<Triangle>(const std::vector<Engine::Vec2>&)> OverrideTriangulateAlgorithm;

/// Gift wrapping, counter-clockwise from the leftmost point. Of points along one hull edge only the far end is
/// kept. Three points or fewer come back as they are.
std::vector<Engine::Vec2> ConvexHull(const std::vector<Engine::Vec2>& points, float epsilon);

/// Zero area, and no points, count as clockwise.
bool IsClockwise(const std::vector<Engine::Vec2>& polygon);

/// Ramer-Douglas-Peucker over the open polyline from `start` to `end`, split at most `depthLimit` levels deep; both
/// ends always stay. Lists of two points or fewer come back whole. Raises an `ArgumentError` for a negative
/// `epsilon` and an `ArgumentOutOfRangeError` for a range that is not within the list, in order.
std::vector<Engine::Vec2> SimplifyPolygon(const std::vector<Engine::Vec2>& pointList, int start, int end, float epsilon,
                                          int depthLimit = 32);
std::vector<Engine::Vec2> SimplifyPolygon(const std::vector<Engine::Vec2>& pointList, float epsilon);

/// (index, start, end) of the first nearest edge; (0, (0, 0), (0, 0)) for no points.
QxTuple<int, Engine::Vec2, Engine::Vec2> FindNearestPolygonEdge(const std::vector<Engine::Vec2>& polygon,
                                                                Engine::Vec2 pos);

/// Even-odd rule; a point on the outline may fall either way. False for two points or fewer.
bool SimplePolygonContainsPoint(const std::vector<Engine::Vec2>& polygon, Engine::Vec2 testP);

/// Whether two edges cross farther than `epsilon` from all their four ends. Parallel edges never count.
bool HasPolygonIntersections(const std::vector<Engine::Vec2>& polygon, float epsilon);

/// Whether every corner turns the same way, ignoring straight ones. A star drawn in one stroke counts.
bool IsConvex(const std::vector<Engine::Vec2>& points);

/// The pieces of `p` on either side of the infinite line through `l0` and `l1`, triangle by triangle.
std::vector<Polygon> CutPolygonWithLine(const Polygon& p, Engine::Vec2 l0, Engine::Vec2 l1, float epsilon);

/// What of the polygon lies in `rect` (the lower borders in, the upper ones out), merged into few outlines and
/// simplified. `maxSteps` bounds the merging.
std::vector<Polygon> IntersectPolygonWithAABB(const std::vector<Engine::Vec2>& polygon, const Engine::Rect& rect,
                                              float epsilon, int maxSteps);

/// Grows outlines greedily by triangles that share an edge with them, at most `maxSteps` - 1 times. Triangles
/// thinner than `epsilon` on an axis are logged as errors and dropped; those left over come back unmerged.
std::vector<Polygon> CollapseTriangles(const std::vector<Triangle>& tris, float epsilon, int maxSteps);
} // namespace QxPolygonMath
