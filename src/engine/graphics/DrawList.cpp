/*
 * Gathers a frame's triangles into one vertex array and one index array, with commands that each
 * cover a consecutive run of indices. Both adding methods pick the command first, then append
 * vertices, then indices shifted by the earlier vertex count, and last grow the command's
 * IndexCount.
 */
#include "engine/graphics/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

std::uint32_t ToByte(float channel) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

std::uint64_t IdOf(const TexturePtr& texture) {
    return texture ? texture->Id() : 0;
}

} // namespace

// Alpha is clamped before it multiplies the colour. Pure red at alpha 0.5 gives 128 in both the
// red and alpha bytes, so 0x80000080.
std::uint32_t PackPremultiplied(Color color) {
    const float alpha = std::clamp(color.A, 0.0f, 1.0f);
    return ToByte(color.R * alpha) | ToByte(color.G * alpha) << 8 | ToByte(color.B * alpha) << 16 | ToByte(alpha) << 24;
}

bool DrawCommand::operator==(const DrawCommand& other) const {
    return IdOf(Texture) == IdOf(other.Texture) && Clip == other.Clip && FirstIndex == other.FirstIndex &&
           IndexCount == other.IndexCount;
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    clip.reset();
}

void DrawList::AddQuad(const TexturePtr& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], std::uint32_t color) {
    // This has to come before the indices are added, as a new command takes the current index
    // count as its FirstIndex.
    DrawCommand& command = CommandFor(texture);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({.Position = corners[i], .Uv = uvs[i], .Color = color});
    }
    for (const std::uint32_t corner : {0U, 1U, 2U, 0U, 2U, 3U}) {
        indices.push_back(first + corner);
    }
    command.IndexCount += 6;
}

void DrawList::AddTriangles(const TexturePtr& texture, const std::vector<DrawVertex>& added,
                            const std::vector<std::uint32_t>& addedIndices) {
    if (added.empty()) {
        return;
    }
    DrawCommand& command = CommandFor(texture);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), added.begin(), added.end());
    for (const std::uint32_t index : addedIndices) {
        // An index past the added vertices is pulled back to the last of them: with three added, 7
        // becomes 2. The early return on empty input keeps size() - 1 from wrapping.
        indices.push_back(first + std::min(index, static_cast<std::uint32_t>(added.size() - 1)));
    }
    command.IndexCount += static_cast<std::uint32_t>(addedIndices.size());
}

bool DrawList::operator==(const DrawList& other) const {
    return vertices == other.vertices && indices == other.indices && commands == other.commands;
}

DrawCommand& DrawList::CommandFor(const TexturePtr& texture) {
    // Only the last command can be extended, which keeps the drawing order: textures A, B, A make
    // three commands.
    if (commands.empty() || IdOf(commands.back().Texture) != IdOf(texture) || commands.back().Clip != clip) {
        commands.push_back(
            {.Texture = texture, .Clip = clip, .FirstIndex = static_cast<std::uint32_t>(indices.size())});
    }
    return commands.back();
}

} // namespace Engine
