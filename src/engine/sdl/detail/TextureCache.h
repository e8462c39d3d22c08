#pragma once

#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

namespace Engine::Sdl::Detail {

/// The renderer's copies of textures: each uploaded once, by its id, and freed once nobody holds the texture.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// Null for no texture, an empty one, or one that cannot be uploaded; the last is logged once.
    SDL_Texture* Get(const TexturePtr& texture);

    /// Frees the copies of textures that are gone.
    void Sweep();

    std::size_t Count() const { return uploaded.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> Source;
        SDL_Texture* Copy;
    };

    SDL_Texture* Upload(const Texture& texture) const;

    SDL_Renderer* renderer;
    std::map<std::uint64_t, Entry> uploaded;
};

/// Colours with alpha multiplied in, as the draw list has them.
SDL_BlendMode PremultipliedBlending();

} // namespace Engine::Sdl::Detail
