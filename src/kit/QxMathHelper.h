#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

#include <optional>
#include <ranges>
#include <vector>

/// Small functions on numbers, lines, planes and directions. Angles are in degrees.
namespace QxMathHelper {

/// Whether the closed intervals [a0, a1] and [b0, b1] touch or overlap.
bool IntervalOverlap(float a0, float a1, float b0, float b1);

float Det2(float a, float b, float c, float d);

/// In [0, mod), for a negative `i` too. A `mod` below 1 is an `ArgumentError`.
int Mod(int i, int mod);
/// Has the sign of `a`.
float Mod(float a, float b);

double Clamp(double value, double min, double max);
double Clamp01(double p);

/// Only a rise is limited to `maxDelta`; a fall goes straight to the target.
double MoveTowards(double current, double target, double maxDelta);

/// `src` is clamped into its range first. A source range without length gives `dstMin`.
float MapIntoRange(float src, float srcMin, float srcMax, float dstMin, float dstMax);
double MapIntoRange(double src, double srcMin, double srcMax, double dstMin, double dstMax);
float MapIntoRange(double src, double srcMin, double srcMax, float dstMin, float dstMax);

/// Halves go to the even neighbour.
float Round(float v, int decimalDigits);

Engine::Vec3 ProjectOntoLine(Engine::Vec3 vec, Engine::Vec3 linePoint, Engine::Vec3 lineDir);
float MinDistanceToLine(Engine::Vec3 vec, Engine::Vec3 linePoint, Engine::Vec3 lineDir);
float MinDistanceToLineSegment(Engine::Vec2 start, Engine::Vec2 end, Engine::Vec2 p);

/// Whether `p`, which is taken to lie on the line through `l0` and `l1`, lies between them.
bool IsPointOnLine(Engine::Vec2 l0, Engine::Vec2 l1, Engine::Vec2 p);

/// Where the line through `a0` and `a1` meets the line through `b0` and `b1`; with `mustBeOnLines`, only within both
/// segments. Parallel lines never meet.
std::optional<Engine::Vec2> IntersectLines(Engine::Vec2 a0, Engine::Vec2 a1, Engine::Vec2 b0, Engine::Vec2 b1,
                                           bool mustBeOnLines);

/// Where the segment crosses the edges at the least x, the greatest x, the least y and the greatest y, in that order.
/// A corner is listed for both its edges.
std::vector<Engine::Vec2> IntersectLineRect(Engine::Vec2 l0, Engine::Vec2 l1, const Engine::Rect& rect);

/// The first of the crossings that the list form gives, which need not be the nearest, with its edge in `side`,
/// clockwise: 0 at the least x, 1 at the greatest y, 2 at the greatest x, 3 at the least y. None, and `side` 0, when
/// the segment crosses no edge.
std::optional<Engine::Vec2> IntersectLineRect(Engine::Vec2 l0, Engine::Vec2 l1, const Engine::Rect& rect, int& side);

/// `planeNormal` has length 1. Without a point, the plane runs through the origin.
Engine::Vec3 ProjectOntoPlane(Engine::Vec3 vec, Engine::Vec3 planeNormal);
Engine::Vec3 ProjectOntoPlane(Engine::Vec3 vec, Engine::Vec3 planePoint, Engine::Vec3 planeNormal);

/// 0 inside the box.
float MinDistanceToAABB(Engine::Vec3 vec, Engine::Vec3 pMin, Engine::Vec3 pMax);

/// A ramp across a line: 0.5 on it, 0 from `lengthOnOneSide` towards `pointsToZeroSide`, 1 as far on the other side.
float Gradient(Engine::Vec3 linePoint, Engine::Vec3 lineDir, Engine::Vec3 pointsToZeroSide, float lengthOnOneSide,
               Engine::Vec3 p);

/// Whether they are less than a right angle apart.
bool IsSameDirection(Engine::Vec3 dir1, Engine::Vec3 dir2);

/// The gap between two spheres; negative when they overlap.
float CalculateCircleMinDistance(Engine::Vec3 posA, float radiusA, Engine::Vec3 posB, float radiusB);

Engine::Vec3 GetOrthogonalUnitVector(Engine::Vec3 normal);
Engine::Vec3 GetRandomOrthogonalUnitVector(Engine::Vec3 normal);
Engine::Vec3 RotateVectorAroundAxis(Engine::Vec3 v, Engine::Vec3 axis, float rotationDegree);

/// `reflectionNormal` has length 1.
Engine::Vec3 ReflectVector(Engine::Vec3 incidentVector, Engine::Vec3 reflectionNormal);

/// Counter-clockwise as seen from where `up` points. Equal directions give 360.
float CalcAngleBetweenCCW360(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 up);

Engine::Vec2 MinComponentwise(Engine::Vec2 a, Engine::Vec2 b);
Engine::Vec3 MinComponentwise(Engine::Vec3 a, Engine::Vec3 b);
Engine::Vec2 MaxComponentwise(Engine::Vec2 a, Engine::Vec2 b);
Engine::Vec3 MaxComponentwise(Engine::Vec3 a, Engine::Vec3 b);

/// Steps of `delta` from `min` while they stay below `max`, then `max` itself.
/// A `delta` that is not positive is an `ArgumentError` when the walk begins.
Engine::Sequence<float> EnumValuesBetween(float min, float max, float delta);

/// Like `EnumValuesBetween`, but `max` comes twice when a step lands on it.
Engine::Sequence<float> EnumValuesFromTo(float min, float max, float delta);

/// The index wraps both ways: -1 is the last element. An empty list is an `ArgumentError`.
template <std::ranges::random_access_range List>
std::ranges::range_reference_t<List> GetWrapped(List& list, int index) {
    return std::ranges::begin(list)[Mod(index, static_cast<int>(std::ranges::distance(list)))];
}

} // namespace QxMathHelper
