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

/// Pixel rectangles around the boxes given, merged where they overlap or touch. Beyond a few, all become one: each
/// part is drawn on its own, through every command of the picture.
class Parts {
public:
    explicit Parts(glm::ivec2 size) : size(size) {}

    void Add(const Bounds& bounds) {
        if (bounds.Low.x > bounds.High.x) {
            return;
        }
        // A pixel more on each side covers the rounding of the edges.
        const int left = std::max(0, static_cast<int>(std::floor(bounds.Low.x)) - 1);
        const int bottom = std::max(0, static_cast<int>(std::floor(bounds.Low.y)) - 1);
        const int right = std::min(size.x, static_cast<int>(std::ceil(bounds.High.x)) + 1);
        const int top = std::min(size.y, static_cast<int>(std::ceil(bounds.High.y)) + 1);
        if (right <= left || top <= bottom) {
            return;
        }
        Box added{left, bottom, right, top};
        // What the new box reaches is taken into it, until it reaches no other.
        for (auto other = boxes.begin(); other != boxes.end();) {
            if (added.Reaches(*other)) {
                added = added.With(*other);
                boxes.erase(other);
                other = boxes.begin();
            } else {
                ++other;
            }
        }
        boxes.push_back(added);
        if (boxes.size() > MostParts) {
            Box all = boxes.front();
            for (const Box& box : boxes) {
                all = all.With(box);
            }
            boxes = {all};
        }
    }

    std::vector<ClipRect> Rects() const {
        std::vector<ClipRect> rects;
        rects.reserve(boxes.size());
        for (const Box& box : boxes) {
            rects.push_back(
                {.X = box.Left, .Y = box.Bottom, .Width = box.Right - box.Left, .Height = box.Top - box.Bottom});
        }
        return rects;
    }

private:
    static constexpr std::size_t MostParts = 8;

    struct Box {
        int Left;
        int Bottom;
        int Right;
        int Top;

        bool Reaches(const Box& other) const {
            return Left <= other.Right && other.Left <= Right && Bottom <= other.Top && other.Bottom <= Top;
        }
        Box With(const Box& other) const {
            return {std::min(Left, other.Left), std::min(Bottom, other.Bottom), std::max(Right, other.Right),
                    std::max(Top, other.Top)};
        }
    };

    glm::ivec2 size;
    std::vector<Box> boxes;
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
/// as it is, each on its own.
void ChangedTriangles(const DrawList& before, const DrawList& after, Parts& parts) {
    const std::vector<DrawVertex>& old = before.Vertices();
    const std::vector<DrawVertex>& now = after.Vertices();
    const std::vector<std::uint32_t>& indices = after.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (old[indices[i]] != now[indices[i]] || old[indices[i + 1]] != now[indices[i + 1]] ||
            old[indices[i + 2]] != now[indices[i + 2]]) {
            Bounds was;
            was.Add(before, i / 3);
            parts.Add(was);
            Bounds is;
            is.Add(after, i / 3);
            parts.Add(is);
        }
    }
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

std::vector<ClipRect> ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 size) {
    const bool isSameTriangles = before.Vertices().size() == after.Vertices().size() &&
                                 before.Indices() == after.Indices() && before.Commands() == after.Commands();
    Parts parts(size);
    if (isSameTriangles) {
        ChangedTriangles(before, after, parts);
    } else {
        parts.Add(ChangedRun(before, after));
    }
    return parts.Rects();
}

} // namespace Engine::Sdl::Detail
