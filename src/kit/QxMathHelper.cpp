/*
 * Computes results on numbers, lines, planes and directions, keeping no state of its own. Larger
 * functions are built from smaller ones: Gradient goes through ProjectOntoPlane, MinDistanceToLine
 * and MapIntoRange, and both rectangle tests run IntersectLines over the edges that EdgesOf lists.
 * The value sequences only bind their arguments to WalkValues, whose body runs when a caller walks
 * them.
 */
#include "kit/QxMathHelper.h"

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

#include <fmt/core.h>
#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace QxMathHelper {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// Two floats differ by less than this only when they are equal, so Map treats even a very narrow
// range as a real one.
constexpr float SmallestFloat = std::numeric_limits<float>::denorm_min();

template <class Real>
Real Map(Real src, Real srcMin, Real srcMax, Real dstMin, Real dstMax) {
    if (std::abs(srcMax - srcMin) < SmallestFloat) {
        return dstMin;
    }
    // Clamp works in double, hence the cast. From 0..10 to 100..200, a src of 5 gives 150, and 15
    // is clamped to 10 and gives 200.
    const auto clamped = static_cast<Real>(Clamp(src, srcMin, srcMax));
    return dstMin + (dstMax - dstMin) * (clamped - srcMin) / (srcMax - srcMin);
}

struct Edge {
    Vec2 Start;
    Vec2 End;
    int Side;
};

// The order decides which crossing the single-result IntersectLineRect returns, so sorting the
// edges by Side would change its answers.
std::array<Edge, 4> EdgesOf(const Engine::Rect& rect) {
    const Vec2 min = rect.Min;
    const Vec2 max = rect.Max();
    return {{{min, {min.x, max.y}, 0}, {{max.x, min.y}, max, 2}, {min, {max.x, min.y}, 3}, {{min.x, max.y}, max, 1}}};
}

Engine::Walk<float> WalkValues(float min, float max, float delta, bool mayLandOnMax) {
    if (delta <= 0) {
        throw Engine::ArgumentError("delta <= 0");
    }
    const bool isEmpty = max <= min;
    for (float value = min; !isEmpty && (mayLandOnMax ? value <= max + SmallestFloat : value < max); value += delta) {
        co_yield value;
        // A step that is lost in the rounding would never arrive.
        if (value + delta == value) {
            break;
        }
    }
    // This comes even when the loop gave nothing. From 0 to 1 by 0.25 the loop stops after 0.75,
    // or after 1 with mayLandOnMax, which makes 1 appear twice.
    co_yield max;
}

} // namespace

bool IntervalOverlap(float a0, float a1, float b0, float b1) {
    return a0 <= b1 && a1 >= b0;
}

float Det2(float a, float b, float c, float d) {
    return a * d - b * c;
}

int Mod(int i, int mod) {
    if (mod <= 0) {
        throw Engine::ArgumentError(fmt::format("mod {} is not allowed", mod));
    }
    // The remainder takes the sign of i: -1 % 5 is -1, which is shifted up to 4.
    const int rest = i % mod;
    return rest < 0 ? rest + mod : rest;
}

float Mod(float a, float b) {
    // Truncating towards zero keeps the sign of a: for -7 and 3 the quotient becomes -2 and the
    // result -1.
    return a - std::trunc(a / b) * b;
}

double Clamp(double value, double min, double max) {
    return value < min ? min : std::min(value, max);
}

double Clamp01(double p) {
    return Clamp(p, 0, 1);
}

double MoveTowards(double current, double target, double maxDelta) {
    return current + std::min(maxDelta, target - current);
}

float MapIntoRange(float src, float srcMin, float srcMax, float dstMin, float dstMax) {
    return Map(src, srcMin, srcMax, dstMin, dstMax);
}

double MapIntoRange(double src, double srcMin, double srcMax, double dstMin, double dstMax) {
    return Map(src, srcMin, srcMax, dstMin, dstMax);
}

float MapIntoRange(double src, double srcMin, double srcMax, float dstMin, float dstMax) {
    // Computes in double throughout and rounds to float only once, at the end.
    return static_cast<float>(Map<double>(src, srcMin, srcMax, dstMin, dstMax));
}

float Round(float v, int decimalDigits) {
    const float scale = std::pow(10.0f, static_cast<float>(decimalDigits));
    return std::nearbyint(v * scale) / scale;
}

Vec3 ProjectOntoLine(Vec3 vec, Vec3 linePoint, Vec3 lineDir) {
    return linePoint + Engine::Project(vec - linePoint, lineDir);
}

float MinDistanceToLine(Vec3 vec, Vec3 linePoint, Vec3 lineDir) {
    return glm::distance(vec, ProjectOntoLine(vec, linePoint, lineDir));
}

float MinDistanceToLineSegment(Vec2 start, Vec2 end, Vec2 p) {
    const Vec2 along = end - start;
    const float squaredLength = glm::dot(along, along);
    // The fraction of the way from start to end, held within the segment. From (0, 0) to (10, 0),
    // the point (13, 4) gives 1.3, clamped to 1, and so the distance 5. A segment without length
    // would divide 0 by 0, so its start is used.
    const float t = squaredLength == 0 ? 0 : std::clamp(glm::dot(p - start, along) / squaredLength, 0.0f, 1.0f);
    return glm::distance(p, start + t * along);
}

bool IsPointOnLine(Vec2 l0, Vec2 l1, Vec2 p) {
    const Vec2 d = l1 - l0;
    // Dividing along the longer axis avoids a zero divisor on upright and level lines. If l0
    // equals l1, t is infinite or not a number and the answer is false.
    const float t = std::abs(d.x) > std::abs(d.y) ? (p.x - l0.x) / d.x : (p.y - l0.y) / d.y;
    return t >= 0 && t <= 1;
}

std::optional<Vec2> IntersectLines(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, bool mustBeOnLines) {
    const Vec2 a = a0 - a1;
    const Vec2 b = b0 - b1;
    const float denominator = Det2(a.x, a.y, b.x, b.y);
    // The determinant is 0 for parallel and identical lines, and also when either pair of points
    // coincides.
    if (denominator == 0) {
        return std::nullopt;
    }
    // For (0, 0)-(2, 2) and (0, 2)-(2, 0) the denominator is -8 and the point (1, 1).
    const Vec2 point = (Det2(a0.x, a0.y, a1.x, a1.y) * b - a * Det2(b0.x, b0.y, b1.x, b1.y)) / denominator;
    if (mustBeOnLines && !(IsPointOnLine(a0, a1, point) && IsPointOnLine(b0, b1, point))) {
        return std::nullopt;
    }
    return point;
}

std::vector<Vec2> IntersectLineRect(Vec2 l0, Vec2 l1, const Engine::Rect& rect) {
    std::vector<Vec2> points;
    // A segment that lies wholly inside the rectangle crosses no edge and gives an empty list.
    for (const Edge& edge : EdgesOf(rect)) {
        if (const auto point = IntersectLines(l0, l1, edge.Start, edge.End, true)) {
            points.push_back(*point);
        }
    }
    return points;
}

std::optional<Vec2> IntersectLineRect(Vec2 l0, Vec2 l1, const Engine::Rect& rect, int& side) {
    for (const Edge& edge : EdgesOf(rect)) {
        if (const auto point = IntersectLines(l0, l1, edge.Start, edge.End, true)) {
            side = edge.Side;
            return point;
        }
    }
    // 0 also names a real edge, so a caller has to test the returned optional and not the side.
    side = 0;
    return std::nullopt;
}

Vec3 ProjectOntoPlane(Vec3 vec, Vec3 planeNormal) {
    return vec - planeNormal * glm::dot(vec, planeNormal);
}

Vec3 ProjectOntoPlane(Vec3 vec, Vec3 planePoint, Vec3 planeNormal) {
    // The plane is shifted to the origin for the projection and the result is shifted back.
    return planePoint + ProjectOntoPlane(vec - planePoint, planeNormal);
}

float MinDistanceToAABB(Vec3 vec, Vec3 pMin, Vec3 pMax) {
    return glm::distance(vec, Engine::Bounds{pMin, pMax}.ClosestPoint(vec));
}

float Gradient(Vec3 linePoint, Vec3 lineDir, Vec3 pointsToZeroSide, float lengthOnOneSide, Vec3 p) {
    // Dropping p onto the plane spanned by the two directions makes its height above that plane
    // irrelevant. The directions must not be parallel, as their cross product would then be zero.
    const Vec3 inPlane = ProjectOntoPlane(p, linePoint, Engine::Normalized(glm::cross(lineDir, pointsToZeroSide)));
    const float target = IsSameDirection(inPlane - linePoint, pointsToZeroSide) ? 0.0f : 1.0f;
    // With a lengthOnOneSide of 4, a distance of 1 gives 0.375 on the zero side and 0.625 on the
    // other.
    return MapIntoRange(MinDistanceToLine(inPlane, linePoint, lineDir), 0.0f, lengthOnOneSide, 0.5f, target);
}

bool IsSameDirection(Vec3 dir1, Vec3 dir2) {
    return glm::dot(dir1, dir2) > 0;
}

float CalculateCircleMinDistance(Vec3 posA, float radiusA, Vec3 posB, float radiusB) {
    return glm::distance(posA, posB) - radiusA - radiusB;
}

Vec3 GetOrthogonalUnitVector(Vec3 normal) {
    // (-y, x, 0) has a zero dot product with the normal, but it would vanish for a normal such as
    // (0, 0, 1), so a fixed direction stands in when x is 0.
    const Vec3 across = normal.x != 0 ? Vec3(-normal.y, normal.x, 0) : Engine::Right;
    return ProjectOntoPlane(Engine::Normalized(across), normal);
}

Vec3 GetRandomOrthogonalUnitVector(Vec3 normal) {
    // Turning about the normal keeps the vector at a right angle to it, so only its heading is
    // random.
    return RotateVectorAroundAxis(GetOrthogonalUnitVector(normal), normal, Engine::Random::Range(0.0f, 360.0f));
}

Vec3 RotateVectorAroundAxis(Vec3 v, Vec3 axis, float rotationDegree) {
    return Engine::AngleAxis(rotationDegree, axis) * v;
}

Vec3 ReflectVector(Vec3 incidentVector, Vec3 reflectionNormal) {
    return glm::reflect(incidentVector, reflectionNormal);
}

float CalcAngleBetweenCCW360(Vec3 from, Vec3 to, Vec3 up) {
    const float angle = Engine::Angle(from, to);
    // The cross product tells on which side of from the target lies; there an angle of 90 stays
    // 90, and on the other side it becomes 270.
    return IsSameDirection(glm::cross(from, up), to) ? angle : 360 - angle;
}

Vec2 MinComponentwise(Vec2 a, Vec2 b) {
    return glm::min(a, b);
}

Vec3 MinComponentwise(Vec3 a, Vec3 b) {
    return glm::min(a, b);
}

Vec2 MaxComponentwise(Vec2 a, Vec2 b) {
    return glm::max(a, b);
}

Vec3 MaxComponentwise(Vec3 a, Vec3 b) {
    return glm::max(a, b);
}

Engine::Sequence<float> EnumValuesBetween(float min, float max, float delta) {
    return {WalkValues, min, max, delta, false};
}

Engine::Sequence<float> EnumValuesFromTo(float min, float max, float delta) {
    return {WalkValues, min, max, delta, true};
}

} // namespace QxMathHelper
