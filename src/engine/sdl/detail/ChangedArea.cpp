#include "engine/sdl/detail/ChangedArea.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Engine::Sdl::Detail {
namespace {

/// The box around the triangles given, in the draw list's pixels.
struct Bounds {
    Vec2 Low{std::numeric_limits<float>::max()};
    Vec2 High{std::numeric_limits<float>::lowest()};

    void Add(const DrawList& list, std::size_t triangle) {
        for (std::size_t corner = triangle * 3; corner < triangle * 3 + 3; ++corner) {
            const Vec2 place = list.Vertices()[list.Indices()[corner]].Position;
            Low = glm::min(Low, place);
            High = glm::max(High, place);
        }
    }
};

/// For each triangle of the list, the command that draws it.
std::vector<std::size_t> CommandOfEach(const DrawList& list) {
    std::vector<std::size_t> commands(list.Indices().size() / 3, 0);
    for (std::size_t i = 0; i < list.Commands().size(); ++i) {
        const DrawCommand& command = list.Commands()[i];
        const std::size_t first = std::min<std::size_t>(command.FirstIndex / 3, commands.size());
        const std::size_t end = std::min<std::size_t>((command.FirstIndex + command.IndexCount) / 3, commands.size());
        std::fill(commands.begin() + static_cast<std::ptrdiff_t>(first),
                  commands.begin() + static_cast<std::ptrdiff_t>(end), i);
    }
    return commands;
}

/// One of a list's triangles, with what it is drawn with.
struct Triangle {
    const DrawList& List;
    const std::vector<std::size_t>& Commands;
    std::size_t Index;

    bool operator==(const Triangle& other) const {
        const DrawCommand& mine = List.Commands()[Commands[Index]];
        const DrawCommand& theirs = other.List.Commands()[other.Commands[other.Index]];
        const auto id = [](const TexturePtr& texture) { return texture ? texture->Id() : 0; };
        if (id(mine.Texture) != id(theirs.Texture) || mine.Clip != theirs.Clip) {
            return false;
        }
        for (std::size_t corner = 0; corner < 3; ++corner) {
            if (List.Vertices()[List.Indices()[Index * 3 + corner]] !=
                other.List.Vertices()[other.List.Indices()[other.Index * 3 + corner]]) {
                return false;
            }
        }
        return true;
    }
};

/// Where two lists of the same triangles differ only in their vertices: each triangle that changed, as it was and
/// as it is.
Bounds ChangedTriangles(const DrawList& before, const DrawList& after) {
    Bounds bounds;
    const std::vector<DrawVertex>& old = before.Vertices();
    const std::vector<DrawVertex>& now = after.Vertices();
    const std::vector<std::uint32_t>& indices = after.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (old[indices[i]] != now[indices[i]] || old[indices[i + 1]] != now[indices[i + 1]] ||
            old[indices[i + 2]] != now[indices[i + 2]]) {
            bounds.Add(before, i / 3);
            bounds.Add(after, i / 3);
        }
    }
    return bounds;
}

/// Where triangles came or went: everything between the triangles that both lists begin with and those they end
/// with, in either list. Those before and after are drawn alike, in the same order around the change.
Bounds ChangedRun(const DrawList& before, const DrawList& after) {
    const std::vector<std::size_t> oldCommands = CommandOfEach(before);
    const std::vector<std::size_t> newCommands = CommandOfEach(after);
    const std::size_t oldCount = oldCommands.size();
    const std::size_t newCount = newCommands.size();
    const auto same = [&](std::size_t oldIndex, std::size_t newIndex) {
        return Triangle{before, oldCommands, oldIndex} == Triangle{after, newCommands, newIndex};
    };
    std::size_t front = 0;
    while (front < oldCount && front < newCount && same(front, front)) {
        ++front;
    }
    std::size_t back = 0;
    while (back < oldCount - front && back < newCount - front && same(oldCount - 1 - back, newCount - 1 - back)) {
        ++back;
    }
    Bounds bounds;
    for (std::size_t i = front; i < oldCount - back; ++i) {
        bounds.Add(before, i);
    }
    for (std::size_t i = front; i < newCount - back; ++i) {
        bounds.Add(after, i);
    }
    return bounds;
}

} // namespace

ClipRect ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 size) {
    const bool isSameTriangles = before.Vertices().size() == after.Vertices().size() &&
                                 before.Indices() == after.Indices() && before.Commands() == after.Commands();
    const Bounds bounds = isSameTriangles ? ChangedTriangles(before, after) : ChangedRun(before, after);
    if (bounds.Low.x > bounds.High.x) {
        return {};
    }
    // A pixel more on each side covers the rounding of the edges.
    const int left = std::max(0, static_cast<int>(std::floor(bounds.Low.x)) - 1);
    const int bottom = std::max(0, static_cast<int>(std::floor(bounds.Low.y)) - 1);
    const int right = std::min(size.x, static_cast<int>(std::ceil(bounds.High.x)) + 1);
    const int top = std::min(size.y, static_cast<int>(std::ceil(bounds.High.y)) + 1);
    if (right <= left || top <= bottom) {
        return {};
    }
    return {.X = left, .Y = bottom, .Width = right - left, .Height = top - bottom};
}

} // namespace Engine::Sdl::Detail
