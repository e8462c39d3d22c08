#pragma once

#include "engine/graphics/Pictures.h"

#include <algorithm>

/// Every picture a blank rectangle of the size asked for: for tests that look at objects rather than pixels.
class BlankPictures : public Engine::PictureDecoder {
    Engine::Image Decode(std::span<const std::uint8_t>, std::string_view, int width, int height) override {
        return {std::max(width, 1), std::max(height, 1)};
    }
    std::vector<std::uint8_t> EncodePng(const Engine::Image&) override { return {}; }
};
