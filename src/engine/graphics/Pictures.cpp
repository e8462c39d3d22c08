/*
 * Turns named resources into textures through one installed decoder and keeps each result by name
 * and requested size. `Use` has to run before a `Load` that misses the cache or a `SavePng`,
 * because `Decoder` throws while none is installed.
 */
#include "engine/graphics/Pictures.h"

#include "engine/core/Errors.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"

#include <fmt/core.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace Engine::Pictures {
namespace {

std::shared_ptr<PictureDecoder>& Installed() {
    static std::shared_ptr<PictureDecoder> decoder;
    return decoder;
}

using Key = std::tuple<std::string, int, int>;

std::map<Key, TexturePtr>& Cache() {
    static std::map<Key, TexturePtr> cache;
    return cache;
}

} // namespace

// Emptying the cache makes later loads decode again with the new decoder; textures already handed
// out stay with their holders.
void Use(std::shared_ptr<PictureDecoder> decoder) {
    Installed() = std::move(decoder);
    Cache().clear();
}

PictureDecoder& Decoder() {
    if (!Installed()) {
        throw InvalidOperationError("no picture decoder is installed");
    }
    return *Installed();
}

TexturePtr Load(std::string_view name, int width, int height) {
    Key key{std::string(name), width, height};
    // The key holds the size asked for, not the size that results, so (0, 0) and an SVG's own size
    // given outright are two entries.
    if (const auto found = Cache().find(key); found != Cache().end()) {
        return found->second;
    }
    const std::filesystem::path path = Resources::PathOf(name);
    const std::string bytes = Files::Read(path);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    try {
        Image pixels = Decoder().Decode({data, bytes.size()}, path.extension().string(), width, height);
        // The right side is evaluated first, so a failed decode leaves no empty entry behind.
        return Cache()[std::move(key)] = Texture::Make(std::move(pixels), std::string(name));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("{}: {}", name, error.what()));
    }
}

void SavePng(const Image& image, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> png = Decoder().EncodePng(image);
    Files::Replace(file, {reinterpret_cast<const char*>(png.data()), png.size()});
}

} // namespace Engine::Pictures
