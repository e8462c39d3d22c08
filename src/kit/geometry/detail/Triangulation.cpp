#include "kit/geometry/detail/Triangulation.h"

#include <fmt/core.h>
#include <geos_c.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace QxPolygonMath::Detail {
namespace {

/// One context a thread, since a context is not shared safely; it keeps the last message it was given.
struct Context {
    GEOSContextHandle_t Handle = GEOS_init_r();
    std::string LastError;

    Context() {
        GEOSContext_setErrorMessageHandler_r(
            Handle, [](const char* message, void* self) { static_cast<Context*>(self)->LastError = message; }, this);
    }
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

[[noreturn]] void Refuse(const std::vector<Engine::Vec2>& ring) {
    Context& context = ThisThread();
    throw std::runtime_error(fmt::format("the outline of {} corners cannot be triangulated: {}", ring.size(),
                                         context.LastError.empty() ? "it crosses itself" : context.LastError));
}

} // namespace

std::vector<Triangle> TriangulateRing(const std::vector<Engine::Vec2>& ring) {
    Context& context = ThisThread();
    const GEOSContextHandle_t handle = context.Handle;
    context.LastError.clear();

    const auto count = static_cast<unsigned>(ring.size());
    GEOSCoordSequence* coordinates = GEOSCoordSeq_create_r(handle, count + 1, 2);
    for (unsigned i = 0; i <= count; ++i) {
        const Engine::Vec2 corner = ring[i % count];
        GEOSCoordSeq_setXY_r(handle, coordinates, i, corner.x, corner.y);
    }
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(handle, coordinates);
    if (!shell) {
        Refuse(ring);
    }
    const Geometry polygon(GEOSGeom_createPolygon_r(handle, shell, nullptr, 0));
    if (!polygon || GEOSisValid_r(handle, polygon.get()) != 1) {
        Refuse(ring);
    }
    const Geometry triangles(GEOSConstrainedDelaunayTriangulation_r(handle, polygon.get()));
    if (!triangles) {
        Refuse(ring);
    }

    std::vector<Triangle> result;
    const int parts = GEOSGetNumGeometries_r(handle, triangles.get());
    for (int i = 0; i < parts; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(handle, triangles.get(), i);
        const GEOSCoordSequence* corners = GEOSGeom_getCoordSeq_r(handle, GEOSGetExteriorRing_r(handle, part));
        std::array<Engine::Vec2, 3> points{};
        for (unsigned k = 0; k < 3; ++k) {
            double x = 0;
            double y = 0;
            GEOSCoordSeq_getXY_r(handle, corners, k, &x, &y);
            points[k] = {static_cast<float>(x), static_cast<float>(y)};
        }
        result.emplace_back(points);
    }
    return result;
}

} // namespace QxPolygonMath::Detail
