/*
 * Builds a GEOS polygon from a ring of corners, repairs it if it is invalid, and collects the
 * triangles of its polygonal parts. Each thread has its own GEOS context, made on first use and
 * finished when the thread ends. Geometries are released through the context of the thread that
 * destroys them, so they stay local to one call and must not be handed to another thread.
 */
#include "kit/geometry/detail/Triangulation.h"

#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace QxPolygonMath::Detail {
namespace {

/// One context a thread, since a context is not shared safely. What it refuses, the caller hears of by a null.
struct Context {
    GEOSContextHandle_t Handle = GEOS_init_r();

    Context() = default;
    Context(const Context&) = delete;
    ~Context() { GEOS_finish_r(Handle); }
};

Context& ThisThread() {
    thread_local Context context;
    return context;
}

struct GeometryDeleter {
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(ThisThread().Handle, geometry); }
};

using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

/// Appends the triangles of one polygon or multipolygon, skipping what the triangulator refuses.
void AppendTriangles(GEOSContextHandle_t handle, const GEOSGeometry* polygonal, std::vector<Triangle>& result) {
    const Geometry triangles(GEOSConstrainedDelaunayTriangulation_r(handle, polygonal));
    if (!triangles) {
        return;
    }
    // The parts and their corner sequences belong to `triangles`, so they are not freed here.
    const int parts = GEOSGetNumGeometries_r(handle, triangles.get());
    for (int i = 0; i < parts; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(handle, triangles.get(), i);
        const GEOSCoordSequence* corners = GEOSGeom_getCoordSeq_r(handle, GEOSGetExteriorRing_r(handle, part));
        std::array<Engine::Vec2, 3> points{};
        // A triangle's ring is closed and has four points; the fourth repeats the first and is
        // left out.
        for (unsigned k = 0; k < 3; ++k) {
            double x = 0;
            double y = 0;
            GEOSCoordSeq_getXY_r(handle, corners, k, &x, &y);
            points[k] = {static_cast<float>(x), static_cast<float>(y)};
        }
        result.emplace_back(points);
    }
}

bool IsPolygonal(GEOSContextHandle_t handle, const GEOSGeometry* geometry) {
    const int type = GEOSGeomTypeId_r(handle, geometry);
    return type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON;
}

} // namespace

std::vector<Triangle> TriangulateRing(const std::vector<Engine::Vec2>& ring) {
    if (!std::ranges::all_of(ring,
                             [](Engine::Vec2 corner) { return std::isfinite(corner.x) && std::isfinite(corner.y); })) {
        return {};
    }
    const GEOSContextHandle_t handle = ThisThread().Handle;
    const auto count = static_cast<unsigned>(ring.size());
    GEOSCoordSequence* coordinates = GEOSCoordSeq_create_r(handle, count + 1, 2);
    // The extra step closes the ring: with 4 corners, i = 4 reads corner 0 again.
    for (unsigned i = 0; i <= count; ++i) {
        const Engine::Vec2 corner = ring[i % count];
        GEOSCoordSeq_setXY_r(handle, coordinates, i, corner.x, corner.y);
    }
    // The ring takes over the coordinates, and the polygon the ring, so only the polygon is put
    // under an owner.
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(handle, coordinates);
    if (!shell) {
        return {};
    }
    Geometry polygon(GEOSGeom_createPolygon_r(handle, shell, nullptr, 0));
    if (!polygon) {
        return {};
    }
    // A check that itself fails returns 2, so it goes to the repair as well.
    if (GEOSisValid_r(handle, polygon.get()) != 1) {
        // Whatever the repair leaves of lines and points encloses nothing.
        polygon.reset(GEOSMakeValid_r(handle, polygon.get()));
        if (!polygon) {
            return {};
        }
    }

    std::vector<Triangle> result;
    // A crossed ring such as (0, 0), (2, 2), (2, 0), (0, 2) is repaired to two areas meeting at
    // (1, 1), one multipolygon that is triangulated in a single call.
    if (IsPolygonal(handle, polygon.get())) {
        AppendTriangles(handle, polygon.get(), result);
        return result;
    }
    const int parts = GEOSGetNumGeometries_r(handle, polygon.get());
    for (int i = 0; i < parts; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(handle, polygon.get(), i);
        // Leftover lines fail this test: a ring of three corners on one line ends here without
        // triangles.
        if (IsPolygonal(handle, part)) {
            AppendTriangles(handle, part, result);
        }
    }
    return result;
}

} // namespace QxPolygonMath::Detail
