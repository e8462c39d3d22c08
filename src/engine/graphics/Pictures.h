#pragma once

#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Engine {

/// Turns files into pixels: SVG drawn at the size asked for, PNG and JPEG as they are.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    /// An SVG is drawn `width` by `height` pixels, 0 keeping its own size in that direction, or both in proportion
    /// when one is 0. Raises a `std::runtime_error` that names the problem on a file it cannot read.
    virtual Image Decode(std::span<const std::uint8_t> bytes, std::string_view kind, int width, int height) = 0;

    /// PNG bytes of the image.
    virtual std::vector<std::uint8_t> EncodePng(const Image& image) = 0;
};

namespace Pictures {

/// Installs the decoder; `app/` gives the one in `sdl/`.
void Use(std::shared_ptr<PictureDecoder> decoder);

PictureDecoder& Decoder();

/// The picture of a resource such as "Art/piece.svg" at a size in pixels, read once and kept for each size.
TexturePtr Load(std::string_view name, int width = 0, int height = 0);

/// Raises when the file cannot be written.
void SavePng(const Image& image, const std::filesystem::path& file);

} // namespace Pictures

} // namespace Engine
