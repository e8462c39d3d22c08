#pragma once

#include "engine/core/Color.h"
#include "engine/core/Errors.h"
#include "engine/core/Sequence.h"
#include "engine/graphics/Gizmos.h"
#include "kit/QxMathHelper.h"
#include "kit/geometry/QxSpline.h"

#include <algorithm>
#include <vector>

/// A path of points stamped with times, kept in time order, through which a position moves smoothly: between two
/// points by the Catmull-Rom curve of their neighbours. Each point carries a payload that the path never reads.
template <class T>
class QxHermitePathAndTime {
public:
    struct PointInTime {
        float Time = 0;
        Engine::Vec3 Point{0};
        T Param{};
    };

    /// Appends a point later than the last; otherwise inserts it after the last point not later than it, so a point
    /// of the same time as the last one goes before it. A point earlier than the first raises an
    /// `IndexOutOfRangeError` and leaves the path as it was.
    void AddPointInTime(float time, Engine::Vec3 point, T param) {
        if (points.empty() || time > points.back().Time) {
            points.push_back({time, point, std::move(param)});
            return;
        }
        const int i = FindIndexOfBiggestTimeLowerThan(time);
        points.insert(points.begin() + (i + 1), {time, point, std::move(param)});
    }

    /// The first point before its time and the last after it. Raises an `IndexOutOfRangeError` on an empty path.
    Engine::Vec3 GetPointAt(float time) const {
        if (points.empty()) {
            throw Engine::IndexOutOfRangeError("the path has no points");
        }
        if (points.size() == 1 || time <= points.front().Time) {
            return points.front().Point;
        }
        if (time >= points.back().Time) {
            return points.back().Point;
        }
        const int i = FindIndexOfBiggestTimeLowerThan(time);
        const float mu = QxMathHelper::MapIntoRange(time, points[i].Time, points[i + 1].Time, 0.0f, 1.0f);
        return QxSpline::HermiteInterpolate(GetClampedAtIndex(i - 1).Point, GetClampedAtIndex(i).Point,
                                            GetClampedAtIndex(i + 1).Point, GetClampedAtIndex(i + 2).Point, mu, 0, 0);
    }

    /// Drops points older than `time`, but always keeps five.
    void SafeRemovePointsBefore(float time) {
        auto keep = points.begin();
        while (points.end() - keep > 5 && keep->Time < time) {
            ++keep;
        }
        points.erase(points.begin(), keep);
    }

    /// Raise an `IndexOutOfRangeError` on an empty path.
    float TimeBegin() const { return At(0).Time; }
    float TimeEnd() const { return At(static_cast<int>(points.size()) - 1).Time; }

    /// The path must outlive the walk and stay unchanged during it.
    Engine::Sequence<PointInTime> EnumPoints() const { return {&QxHermitePathAndTime::WalkPoints, this}; }

    /// Each segment as `steps` straight lines and each point as a sphere, in `lineColor`. The text colour is for
    /// labels, which the developer's shapes do not draw.
    void DrawDebug(int steps, float radius, Engine::Color lineColor, Engine::Color /*textColor*/) const {
        if (points.size() <= 1) {
            return;
        }
        Engine::Gizmos::SetColor(lineColor);
        for (int b = 0; b < static_cast<int>(points.size()); ++b) {
            DrawDebugSegment(b - 1, b, b + 1, b + 2, steps);
            Engine::Gizmos::DrawSphere(points[b].Point, radius);
        }
    }

private:
    const PointInTime& At(int i) const {
        if (i < 0 || i >= static_cast<int>(points.size())) {
            throw Engine::IndexOutOfRangeError("the path has no such point");
        }
        return points[i];
    }

    const PointInTime& GetClampedAtIndex(int i) const {
        return At(std::clamp(i, 0, static_cast<int>(points.size()) - 1));
    }

    int FindIndexOfBiggestTimeLowerThan(float time) const {
        if (points.empty()) {
            throw Engine::IndexOutOfRangeError("the path has no points");
        }
        const int last = static_cast<int>(points.size()) - 1;
        if (points[last].Time < time) {
            return last;
        }
        int lo = 0;
        int hi = last;
        while (true) {
            if (hi < lo) {
                throw Engine::IndexOutOfRangeError("the time lies before the path");
            }
            const int mid = (lo + hi) / 2;
            if (GetClampedAtIndex(mid).Time <= time && time <= GetClampedAtIndex(mid + 1).Time) {
                return mid;
            }
            if (GetClampedAtIndex(mid).Time < time) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }

    void DrawDebugSegment(int i0, int i1, int i2, int i3, int steps) const {
        if (steps <= 0) {
            return;
        }
        const auto at = [&](int i) { return GetClampedAtIndex(i).Point; };
        const auto pointAt = [&](int s) {
            const float mu =
                QxMathHelper::MapIntoRange(static_cast<float>(s), 0.0f, static_cast<float>(steps), 0.0f, 1.0f);
            return QxSpline::HermiteInterpolate(at(i0), at(i1), at(i2), at(i3), mu, 0, 0);
        };
        for (int s = 1; s <= steps; ++s) {
            Engine::Gizmos::DrawLine(pointAt(s - 1), pointAt(s));
        }
    }

    Engine::Walk<PointInTime> WalkPoints() const {
        for (const PointInTime& point : points) {
            co_yield point;
        }
    }

    std::vector<PointInTime> points;
};
