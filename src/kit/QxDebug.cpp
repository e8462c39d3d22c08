#include "kit/QxDebug.h"

#include "kit/QxDebugHelper.h"

#include <cstdlib>

namespace QxDebug {

using Engine::Color;
using Engine::Vec3;

Color GetColor(int index) {
    return Colors[std::abs(index % std::ssize(Colors))];
}

void DrawLine(Vec3 a, Vec3 b, Color color, float time) {
    if (IsDebugVisible) {
        QxDebugHelper::Add(a, b, color, time);
    }
}

void DrawLines(std::span<const Vec3> points, Color color, float duration) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        DrawLine(points[i - 1], points[i], color, duration);
    }
}

void DrawSphere(Vec3 position, float radius, Color color, float time) {
    const auto drawCircle = [&](Vec3 spoke, Vec3 axis) {
        constexpr int Segments = 32;
        std::array<Vec3, Segments + 1> ring;
        for (int i = 0; i <= Segments; ++i) {
            ring[i] = position + Engine::AngleAxis(static_cast<float>(i) * 360 / Segments, axis) * (spoke * radius);
        }
        DrawLines(ring, color, time);
    };
    drawCircle(Engine::Forward, Engine::Right);
    drawCircle(Engine::Forward, Engine::Up);
    drawCircle(Engine::Right, Engine::Forward);
}

void DrawCube(Vec3 center, Vec3 size, Color color, float duration) {
    const Vec3 min = center - size / 2.0f;
    const Vec3 height = Engine::Up * size.y;
    const std::array bottom = {min, min + Vec3(size.x, 0, 0), min + Vec3(size.x, 0, size.z), min + Vec3(0, 0, size.z)};

    constexpr std::pair<int, int> FaceLines[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
    for (const Vec3 lift : {Vec3(0), height}) {
        for (const auto& [from, to] : FaceLines) {
            DrawLine(bottom[from] + lift, bottom[to] + lift, color, duration);
        }
    }
    for (const Vec3 corner : bottom) {
        DrawLine(corner, corner + height, color, duration);
    }
}

} // namespace QxDebug
