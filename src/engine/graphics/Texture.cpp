/*
 * Makes textures, numbering them from an atomic counter, so that simultaneous calls still get
 * different ids.
 */
#include "engine/graphics/Texture.h"

#include <atomic>

namespace Engine {

std::shared_ptr<const Texture> Texture::Make(Image pixels, std::string name) {
    static std::atomic<std::uint64_t> lastId = 0;
    return std::shared_ptr<const Texture>(new Texture(std::move(pixels), std::move(name), ++lastId));
}

} // namespace Engine
