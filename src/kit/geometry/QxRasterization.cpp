/*
 * Turns lines, discs and triangles into grid cells or sample points, and samples colliders by
 * casting rays at them. The public functions for lines, discs and colliders pair a walker
 * coroutine with its arguments, and the walker computes its cells or points as the caller
 * iterates. The triangle is filled at once instead, through a callback, after being cut where
 * needed into parts with a horizontal edge. The collider walkers differ in how they choose x and
 * y, and share one ray probe.
 */
#include "kit/geometry/QxRasterization.h"

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/graphics/Physics.h"
#include "kit/QxMathHelper.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace QxRasterization {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// The error terms run in 64 bits, so that lines between cells far apart cannot overflow them.

Engine::Walk<Cell> WalkSuperCover(int x1, int y1, int x2, int y2) {
    // The start comes before the loops because each pass yields only after a step. When both ends
    // are the same cell, this is the whole walk.
    co_yield Cell{x1, y1};
    std::int64_t dx = std::int64_t(x2) - x1;
    std::int64_t dy = std::int64_t(y2) - y1;
    const int ystep = dy < 0 ? -1 : 1;
    const int xstep = dx < 0 ? -1 : 1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    const std::int64_t ddy = 2 * dy;
    const std::int64_t ddx = 2 * dx;
    int x = x1;
    int y = y1;
    // The longer axis drives the loop, with ties going to x, so a pass takes one step along it and
    // at most one along the other. `error` counts in parts of 1/ddx of a cell and starts at dx,
    // the middle of the cell.
    if (ddx >= ddy) {
        std::int64_t error = dx;
        std::int64_t errorprev = dx;
        for (std::int64_t i = 0; i < dx; ++i) {
            x += xstep;
            error += ddy;
            // Strictly greater, so a line that just reaches the border keeps its row for this
            // pass. From (0, 0) to (2, 1) the error goes 2, 4, 6 against a ddx of 4: the first
            // pass yields (1, 0), the second yields (1, 1) and then (2, 1).
            if (error > ddx) {
                y += ystep;
                error -= ddx;
                // When both coordinates change, the errors before and after the step tell which
                // border was crossed first: the column's if the sum is below ddx, the row's if
                // above. From (0, 0) to (1, 1) the sum is 1 + 1 = 2 = ddx, the corner itself, so
                // (1, 0) and (0, 1) both come.
                const std::int64_t s = error + errorprev;
                if (s < ddx) {
                    co_yield Cell{x, y - ystep};
                } else if (s > ddx) {
                    co_yield Cell{x - xstep, y};
                } else {
                    co_yield Cell{x, y - ystep};
                    co_yield Cell{x - xstep, y};
                }
            }
            co_yield Cell{x, y};
            errorprev = error;
        }
    } else {
        // The same walk with the axes exchanged, for lines steeper than the diagonal; a change to
        // one branch needs its mirror image here.
        std::int64_t error = dy;
        std::int64_t errorprev = dy;
        for (std::int64_t i = 0; i < dy; ++i) {
            y += ystep;
            error += ddx;
            if (error > ddy) {
                x += xstep;
                error -= ddy;
                const std::int64_t s = error + errorprev;
                if (s < ddy) {
                    co_yield Cell{x - xstep, y};
                } else if (s > ddy) {
                    co_yield Cell{x, y - ystep};
                } else {
                    co_yield Cell{x - xstep, y};
                    co_yield Cell{x, y - ystep};
                }
            }
            co_yield Cell{x, y};
            errorprev = error;
        }
    }
}

Engine::Walk<Cell> WalkLine(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::abs(std::int64_t(x1) - x0);
    const std::int64_t dy = std::abs(std::int64_t(y1) - y0);
    // Equal coordinates give -1, but that step is not taken: with dx at 0, err stays at -dy, and
    // -2 * dy is not above -dy.
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx - dy;
    co_yield Cell{x0, y0};
    while (x0 != x1 || y0 != y1) {
        // Both tests below use this one value, taken before err changes, which is what lets a
        // single pass step diagonally. From (0, 0) to (2, 1) it is 2 and then 0, giving (1, 0) and
        // then (2, 1).
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x0 += sx;
        }
        // The x step alone may land on the end, so the walk stops here before the y step is
        // considered.
        if (x0 == x1 && y0 == y1) {
            co_yield Cell{x0, y0};
            break;
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
        co_yield Cell{x0, y0};
    }
}

Engine::Walk<Cell> WalkCircle(int x0, int y0, int radius) {
    std::int64_t x = radius;
    std::int64_t y = 0;
    std::int64_t err = 1 - std::int64_t(radius);
    // A negative radius fails this test at once. The spans mirror one eighth of the circle, so the
    // walk is done when y passes x.
    while (x >= y) {
        // Radius 1 takes one pass of 1 + 3 + 3 + 1 cells, eight for five distinct ones; radius 0
        // yields the centre four times.
        const std::array<std::array<std::int64_t, 3>, 4> spans = {
            {{y0 + x, x0 - y, x0 + y}, {y0 + y, x0 - x, x0 + x}, {y0 - y, x0 - x, x0 + x}, {y0 - x, x0 - y, x0 + y}}};
        for (const auto& [row, from, to] : spans) {
            for (std::int64_t column = from; column <= to; ++column) {
                co_yield Cell{static_cast<int>(column), static_cast<int>(row)};
            }
        }
        ++y;
        // A negative err keeps x, otherwise x shrinks by one. For radius 2, err starts at -1 and
        // becomes 2 with y at 1; the next pass drops x to 1 while y reaches 2, which ends the
        // walk.
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x + 1);
        }
    }
}

/// The next of `value` on a lattice of `delta`; raises when the step is lost in the rounding.
float Advance(float value, float delta) {
    const float next = value + delta;
    // Without this check the loops in `FillRows` would never end. At 16777216, for instance,
    // adding 0.5 rounds back to the same float.
    if (next == value) {
        throw Engine::ArgumentError(fmt::format("a step of {} does not move on from {}", delta, value));
    }
    return next;
}

// Visits rows from `from` up to `to` inclusive and asks `spanAt` for each row's left and right
// ends. Points start at the row's own left end, so the columns of different rows need not line up.
void FillRows(float from, float to, float delta, const std::function<Vec2(float)>& spanAt,
              const std::function<void(float, float)>& callback) {
    for (float y = from; y <= to; y = Advance(y, delta)) {
        const Vec2 span = spanAt(y);
        for (float x = span.x; x <= span.y; x = Advance(x, delta)) {
            callback(x, y);
        }
    }
}

void FillBottomFlat(Vec2 apex, Vec2 p, Vec2 q, float delta, const std::function<void(float, float)>& callback) {
    // The two corners of the flat edge come in either order; a span with its right end first would
    // give no points.
    const Vec2 l = q.x < p.x ? q : p;
    const Vec2 r = q.x < p.x ? p : q;
    const float h = l.y;
    FillRows(
        h, apex.y, delta,
        [&](float y) {
            return Vec2(QxMathHelper::MapIntoRange(y, h, apex.y, l.x, apex.x),
                        QxMathHelper::MapIntoRange(y, h, apex.y, r.x, apex.x));
        },
        callback);
}

void FillTopFlat(Vec2 p, Vec2 q, Vec2 apex, float delta, const std::function<void(float, float)>& callback) {
    const Vec2 l = q.x < p.x ? q : p;
    const Vec2 r = q.x < p.x ? p : q;
    const float h = l.y;
    FillRows(
        apex.y, h, delta,
        [&](float y) {
            return Vec2(QxMathHelper::MapIntoRange(y, apex.y, h, apex.x, l.x),
                        QxMathHelper::MapIntoRange(y, apex.y, h, apex.x, r.x));
        },
        callback);
}

/// The first point of the collider seen from below its bounds along +z through (x, y).
std::optional<Vec3> Probe(const Engine::Collider& c, const Engine::Bounds& b, float x, float y, float border) {
    // With bounds from 2 to 5 in z and a border of 1, the ray starts at 1 and is 5 long, so it
    // ends at 6, one border beyond the far side.
    const Engine::Ray ray{.Origin = {x, y, b.Min.z - border}, .Direction = Engine::Forward};
    const auto hit = Engine::Physics::Raycast(c, ray, b.Max.z - b.Min.z + 2 * border);
    return hit ? std::optional(hit->Point) : std::nullopt;
}

Engine::Walk<Vec3> WalkCount(const Engine::Collider* c, int countX, int countY, float border) {
    const Engine::Bounds b = Engine::Physics::WorldBounds(*c);
    for (int ix = 0; ix < countX; ++ix) {
        for (int iy = 0; iy < countY; ++iy) {
            const float x = QxMathHelper::MapIntoRange(static_cast<float>(ix), 0.0f, static_cast<float>(countX - 1),
                                                       b.Min.x - border, b.Max.x + border);
            const float y = QxMathHelper::MapIntoRange(static_cast<float>(iy), 0.0f, static_cast<float>(countY - 1),
                                                       b.Min.y - border, b.Max.y + border);
            // A ray that misses yields nothing, so the walk may give fewer than countX * countY
            // points, and a point's place in the sequence does not tell its grid cell.
            if (const auto point = Probe(*c, b, x, y, border)) {
                co_yield *point;
            }
        }
    }
}

Engine::Walk<Vec3> WalkStep(const Engine::Collider* c, float stepSize, float border) {
    const Engine::Bounds b = Engine::Physics::WorldBounds(*c);
    for (const float x : QxMathHelper::EnumValuesBetween(b.Min.x - border, b.Max.x + border, stepSize)) {
        for (const float y : QxMathHelper::EnumValuesBetween(b.Min.y - border, b.Max.y + border, stepSize)) {
            if (const auto point = Probe(*c, b, x, y, border)) {
                co_yield *point;
            }
        }
    }
}

Engine::Walk<Vec3> WalkRandom(const Engine::Collider* c, int count, float border) {
    const Engine::Bounds b = Engine::Physics::WorldBounds(*c);
    for (int i = 0; i < count; ++i) {
        // Each walk draws new numbers, so iterating the same sequence again gives other points.
        // Misses are not drawn again, which makes `count` an upper limit.
        const float x = QxMathHelper::MapIntoRange(Engine::Random::Range(0.0f, 1.0f), 0.0f, 1.0f, b.Min.x - border,
                                                   b.Max.x + border);
        const float y = QxMathHelper::MapIntoRange(Engine::Random::Range(0.0f, 1.0f), 0.0f, 1.0f, b.Min.y - border,
                                                   b.Max.y + border);
        if (const auto point = Probe(*c, b, x, y, border)) {
            co_yield *point;
        }
    }
}

} // namespace

Engine::Sequence<Cell> BresenhamSuperCoverLine(int x1, int y1, int x2, int y2) {
    return {WalkSuperCover, x1, y1, x2, y2};
}

Engine::Sequence<Cell> Line(int x0, int y0, int x1, int y1) {
    return {WalkLine, x0, y0, x1, y1};
}

Engine::Sequence<Cell> CircleFilled(int x0, int y0, int radius) {
    return {WalkCircle, x0, y0, radius};
}

void RasterTriangle2D(Vec2 v1, Vec2 v2, Vec2 v3, float delta, const std::function<void(float, float)>& callback) {
    // Written as a negation so that a step that is not a number is refused too.
    if (!(delta > 0)) {
        throw Engine::ArgumentError(fmt::format("a step of {} is not positive", delta));
    }
    std::array corners = {v1, v2, v3};
    std::ranges::stable_sort(corners, [](Vec2 a, Vec2 b) { return a.y > b.y; });
    const auto [top, middle, bottom] = corners;
    if (middle.y == bottom.y) {
        FillBottomFlat(top, middle, bottom, delta, callback);
    } else if (top.y == middle.y) {
        FillTopFlat(top, middle, bottom, delta, callback);
    } else {
        // The point on the long edge at the middle corner's height. For corners (0, 4), (5, 3) and
        // (4, 0) the fraction is -1 / -4 = 0.25, so the split is (1, 3).
        const Vec2 split(top.x + (bottom.x - top.x) * ((middle.y - top.y) / (bottom.y - top.y)), middle.y);
        // The upper part comes first, starting at the split row, then the lower one from the
        // bottom corner. The split row is visited twice when the lower part's steps land exactly
        // on it.
        FillBottomFlat(top, middle, split, delta, callback);
        FillTopFlat(middle, split, bottom, delta, callback);
    }
}

Engine::Sequence<Vec3> RasterColliderXYCount(const Engine::Collider& c, int countX, int countY, float border) {
    return {WalkCount, &c, countX, countY, border};
}

Engine::Sequence<Vec3> RasterColliderXYStep(const Engine::Collider& c, float stepSize, float border) {
    return {WalkStep, &c, stepSize, border};
}

Engine::Sequence<Vec3> RasterColliderXYRandom(const Engine::Collider& c, int count, float border) {
    return {WalkRandom, &c, count, border};
}

} // namespace QxRasterization
