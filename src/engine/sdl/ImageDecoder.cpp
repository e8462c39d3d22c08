/*
 * Turns encoded pictures into RGBA images, and images into PNG bytes, by way of SDL surfaces.
 * `Decode` has `Load` read the bytes, converts the surface to one pixel layout and copies it row
 * by row. `EncodePng` goes the other way: it wraps the image's pixels in a surface and lets
 * SDL_image write it into a vector through `Collector`. Surfaces are held by `SurfacePtr`, so they
 * are freed on a throw as well.
 */
#include "engine/sdl/ImageDecoder.h"

#include "engine/sdl/detail/SdlError.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace Engine::Sdl {
namespace {

using Detail::SdlError;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned because `std::tolower` is undefined for negative values.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

SurfacePtr Load(std::span<const std::uint8_t> bytes, std::string_view kind, int width, int height) {
    // Reads straight from the caller's bytes without copying them, so they must stay until
    // decoding is done.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        throw SdlError("cannot read the picture");
    }
    const std::string lower = Lowercase(kind);
    SurfacePtr loaded;
    if (lower == ".svg" || lower == "svg") {
        // A size of 0 leaves that side to the picture, and negative ones are treated the same.
        // This call does not close the source, unlike the other branch, where the 1 asks for it.
        loaded.reset(IMG_LoadSizedSVG_RW(source, std::max(width, 0), std::max(height, 0)));
        SDL_RWclose(source);
    } else {
        loaded.reset(IMG_Load_RW(source, 1));
    }
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        throw SdlError("cannot decode the picture");
    }
    return loaded;
}

/// Appends whatever is written to it to a vector of bytes.
SDL_RWops* Collector(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* ops = SDL_AllocRW();
    if (ops == nullptr) {
        throw SdlError("cannot write the picture");
    }
    // SDL takes plain function pointers, so the lambdas below can capture nothing and find the
    // vector through this field.
    ops->hidden.unknown.data1 = &bytes;
    ops->size = [](SDL_RWops* self) {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Nothing moves: the position is always the end, whatever is asked for.
    ops->seek = [](SDL_RWops* self, Sint64, int) { return self->size(self); };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) { return size_t{0}; };
    ops->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
        auto& target = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        target.insert(target.end(), from, from + size * count);
        // SDL counts items here, not bytes; fewer than asked for would mean a failed write.
        return count;
    };
    ops->close = [](SDL_RWops* self) {
        // Frees only the SDL structure. The vector belongs to the caller.
        SDL_FreeRW(self);
        return 0;
    };
    return ops;
}

} // namespace

Image ImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::string_view kind, int width, int height) {
    const SurfacePtr loaded = Load(bytes, kind, width, height);
    // Four bytes a pixel, red first in memory, whatever the machine's byte order.
    const SurfacePtr pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!pixels) {
        throw SdlError("cannot convert the picture");
    }
    Image image(pixels->w, pixels->h);
    const auto rowBytes = static_cast<std::size_t>(image.Width) * 4;
    for (int y = 0; y < image.Height; ++y) {
        // SDL may pad its rows, while the image has none. With a width of 3 and a pitch of 16, row
        // 2 is copied from byte 32 to byte 24.
        std::memcpy(&image.Pixels[y * rowBytes],
                    static_cast<const std::uint8_t*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch,
                    rowBytes);
    }
    return image;
}

std::vector<std::uint8_t> ImageDecoder::EncodePng(const Image& image) {
    if (image.IsEmpty()) {
        throw std::runtime_error("cannot write an empty picture");
    }
    // SDL only reads the pixels, whatever the pointer says.
    void* pixels = const_cast<std::uint8_t*>(image.Pixels.data());
    // The surface borrows the pixels and does not free them, so `image` must outlive it.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width, image.Height, 32, image.Width * 4,
                                                                SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw SdlError("cannot write the picture");
    }
    std::vector<std::uint8_t> png;
    // The 1 has SDL_image close the collector, which frees it.
    if (IMG_SavePNG_RW(surface.get(), Collector(png), 1) != 0) {
        throw SdlError("cannot write the picture");
    }
    return png;
}

} // namespace Engine::Sdl
