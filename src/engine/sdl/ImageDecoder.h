#pragma once

#include "engine/graphics/Pictures.h"

namespace Engine::Sdl {

/// Reads SVG, PNG and JPEG, and writes PNG. Needs no window.
class ImageDecoder : public PictureDecoder {
public:
    Image Decode(std::span<const std::uint8_t> bytes, std::string_view kind, int width, int height) override;
    std::vector<std::uint8_t> EncodePng(const Image& image) override;
};

} // namespace Engine::Sdl
