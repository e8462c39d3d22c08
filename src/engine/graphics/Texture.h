#pragma once

#include "engine/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// An image to draw from. It never changes: what draws it uploads it once, by its id, and a changed picture is a new
/// texture. Held by `std::shared_ptr<const Texture>`, so that whoever draws it knows when it is gone.
class Texture {
public:
    static std::shared_ptr<const Texture> Make(Image pixels, std::string name = {});

    /// Unique for the life of the process.
    std::uint64_t Id() const { return id; }
    const std::string& Name() const { return name; }
    const Engine::Image& Pixels() const { return pixels; }
    int Width() const { return pixels.Width; }
    int Height() const { return pixels.Height; }

private:
    Texture(Image pixels, std::string name, std::uint64_t id)
        : pixels(std::move(pixels)), name(std::move(name)), id(id) {}

    Engine::Image pixels;
    std::string name;
    std::uint64_t id;
};

using TexturePtr = std::shared_ptr<const Texture>;

} // namespace Engine
