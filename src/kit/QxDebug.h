#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <array>
#include <span>
#include <string_view>

/// Lines in world space that stay for some seconds of game time, and a palette to tell them apart.
namespace QxDebug {

inline constexpr std::array Colors = {Engine::Colors::Red,   Engine::Colors::Blue,    Engine::Colors::Cyan,
                                      Engine::Colors::Green, Engine::Colors::Magenta, Engine::Colors::Yellow};

/// While false, lines are dropped.
inline bool IsDebugVisible = true;

/// Any index will do: the palette repeats, mirrored below 0.
Engine::Color GetColor(int index);

void DrawLine(Engine::Vec3 a, Engine::Vec3 b, Engine::Color color, float time);

/// From each point to the next.
void DrawLines(std::span<const Engine::Vec3> points, Engine::Color color, float duration);

/// Three circles, one about each axis.
void DrawSphere(Engine::Vec3 position, float radius, Engine::Color color, float time);

/// An axis-aligned box, with the diagonals of its top and bottom.
void DrawCube(Engine::Vec3 center, Engine::Vec3 size, Engine::Color color, float duration);

/// Names a block of work, on any thread: the one place to hook a profiler in. None is, so it costs nothing.
class [[maybe_unused]] ProfileSample {
public:
    explicit ProfileSample(std::string_view /*name*/) {}
    ProfileSample(const ProfileSample&) = delete;
};

} // namespace QxDebug
