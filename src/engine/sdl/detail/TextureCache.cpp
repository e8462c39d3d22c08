/*
 * Keeps one renderer texture for each engine texture drawn, found by its id. Get uploads at the
 * first request, multiplying the colours by their alpha to suit the blend mode set on the copy. An
 * entry holds its source weakly, so the cache keeps no texture alive, and Sweep frees the copies
 * whose source has gone.
 */
#include "engine/sdl/detail/TextureCache.h"

#include "engine/core/Log.h"

#include <vector>

namespace Engine::Sdl::Detail {

SDL_BlendMode PremultipliedBlending() {
    // The source factor is one because its colours already carry their alpha; multiplying again
    // would darken soft edges.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Must run while the renderer still exists, as destroying that frees its textures too.
TextureCache::~TextureCache() {
    for (const auto& [id, entry] : uploaded) {
        if (entry.Copy != nullptr) {
            SDL_DestroyTexture(entry.Copy);
        }
    }
}

SDL_Texture* TextureCache::Get(const TexturePtr& texture) {
    if (!texture) {
        return nullptr;
    }
    // A null copy is found here as well, so an empty or failed texture is not tried again at each
    // request.
    if (const auto found = uploaded.find(texture->Id()); found != uploaded.end()) {
        return found->second.Copy;
    }
    SDL_Texture* copy = Upload(*texture);
    uploaded[texture->Id()] = {.Source = texture, .Copy = copy};
    return copy;
}

void TextureCache::Sweep() {
    std::erase_if(uploaded, [](const auto& item) {
        const Entry& entry = item.second;
        if (!entry.Source.expired()) {
            return false;
        }
        if (entry.Copy != nullptr) {
            SDL_DestroyTexture(entry.Copy);
        }
        return true;
    });
}

SDL_Texture* TextureCache::Upload(const Texture& texture) const {
    const Image& image = texture.Pixels();
    if (image.IsEmpty()) {
        return nullptr;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.Width, image.Height);
    if (copy == nullptr) {
        Log::Error("cannot upload the texture \"{}\" of {}x{}: {}", texture.Name(), image.Width, image.Height,
                   SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> premultiplied = image.Pixels;
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t channel = i; channel < i + 3; ++channel) {
            // Adding 127 rounds to the nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101,
            // where plain division gives 100. Alpha 255 leaves a colour as it is.
            premultiplied[channel] = static_cast<std::uint8_t>((premultiplied[channel] * alpha + 127) / 255);
        }
    }
    SDL_UpdateTexture(copy, nullptr, premultiplied.data(), image.Width * 4);
    SDL_SetTextureBlendMode(copy, PremultipliedBlending());
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    return copy;
}

} // namespace Engine::Sdl::Detail
