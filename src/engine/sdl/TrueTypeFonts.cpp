#include "engine/sdl/TrueTypeFonts.h"

#include "engine/sdl/detail/FontFiles.h"
#include "engine/sdl/detail/SdlError.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>

namespace Engine::Sdl {
namespace {

using Detail::SdlError;

struct Face {
    Detail::FontFile File;
    std::map<int, TTF_Font*> BySize;
};

/// What draws a character: the face and the character it draws in its place, if any.
struct Choice {
    TTF_Font* Font;
    char32_t Drawn;
    std::size_t Face;
};

constexpr char32_t Replacement = U'\uFFFD';

} // namespace

struct TrueTypeFonts::Faces {
    Faces() {
        if (TTF_Init() != 0) {
            throw SdlError("cannot start the font renderer");
        }
    }

    ~Faces() {
        for (auto* chain : {&Regular, &Bold}) {
            for (Face& face : *chain) {
                for (const auto& [size, font] : face.BySize) {
                    TTF_CloseFont(font);
                }
            }
        }
        TTF_Quit();
    }

    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    std::vector<Face>& Chain(FontWeight weight) { return weight == FontWeight::Bold ? Bold : Regular; }

    static TTF_Font* At(Face& face, int pixelSize) {
        pixelSize = std::clamp(pixelSize, 1, 2048);
        if (const auto found = face.BySize.find(pixelSize); found != face.BySize.end()) {
            return found->second;
        }
        TTF_Font* font = TTF_OpenFontIndex(face.File.Path.c_str(), pixelSize, face.File.Index);
        if (font == nullptr) {
            throw SdlError(fmt::format("cannot read the font {}", face.File.Path.string()));
        }
        return face.BySize[pixelSize] = font;
    }

    std::optional<Choice> Provider(char32_t character, FontWeight weight, int pixelSize) {
        std::vector<Face>& chain = Chain(weight);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            TTF_Font* font = At(chain[i], pixelSize);
            if (TTF_GlyphIsProvided32(font, character) != 0) {
                return Choice{.Font = font, .Drawn = character, .Face = i};
            }
        }
        return std::nullopt;
    }

    Choice Choose(char32_t character, FontWeight weight, int pixelSize) {
        if (const auto choice = Provider(character, weight, pixelSize)) {
            return *choice;
        }
        if (const auto choice = Provider(Replacement, weight, pixelSize)) {
            return *choice;
        }
        return {.Font = At(Chain(weight).front(), pixelSize), .Drawn = U'?', .Face = 0};
    }

    std::vector<Face> Regular;
    std::vector<Face> Bold;
};

TrueTypeFonts::TrueTypeFonts(const std::vector<std::string>& families) : faces(std::make_unique<Faces>()) {
    if (families.empty()) {
        throw std::runtime_error("no font family is given");
    }
    for (const std::string& family : families) {
        faces->Regular.push_back({.File = Detail::FindFont(family, false)});
        faces->Bold.push_back({.File = Detail::FindFont(family, true)});
        // A file that cannot be read shows now, rather than at the first text.
        Faces::At(faces->Regular.back(), 16);
        Faces::At(faces->Bold.back(), 16);
    }
}

TrueTypeFonts::~TrueTypeFonts() = default;

FontMetrics TrueTypeFonts::Metrics(FontWeight weight, int pixelSize) {
    TTF_Font* font = Faces::At(faces->Chain(weight).front(), pixelSize);
    return {.Ascent = static_cast<float>(TTF_FontAscent(font)),
            .Descent = static_cast<float>(-TTF_FontDescent(font)),
            .LineHeight = static_cast<float>(TTF_FontLineSkip(font))};
}

GlyphBitmap TrueTypeFonts::Render(char32_t character, FontWeight weight, int pixelSize) {
    const Choice choice = faces->Choose(character, weight, pixelSize);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    TTF_GlyphMetrics32(choice.Font, choice.Drawn, &minX, &maxX, &minY, &maxY, &advance);
    GlyphBitmap glyph{.Advance = static_cast<float>(advance)};

    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(choice.Font, choice.Drawn, SDL_Color{255, 255, 255, 255});
    SDL_Surface* pixels = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    if (pixels == nullptr) {
        return glyph;
    }
    // The glyph stands in a box as tall as the font, with the pen at its left edge or left of the ink that overhangs
    // it; the bitmap keeps only the ink.
    const auto alphaAt = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3];
    };
    int left = pixels->w;
    int right = -1;
    int top = pixels->h;
    int bottom = -1;
    for (int y = 0; y < pixels->h; ++y) {
        for (int x = 0; x < pixels->w; ++x) {
            if (alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left) {
        glyph.Pixels = Image(right - left + 1, bottom - top + 1, {1, 1, 1, 0});
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                glyph.Pixels.Pixels[((y - top) * glyph.Pixels.Width + (x - left)) * 4 + 3] = alphaAt(x, y);
            }
        }
        glyph.BearingX = std::min(minX, 0) + left;
        glyph.BearingY = TTF_FontAscent(choice.Font) - top;
    }
    SDL_FreeSurface(pixels);
    return glyph;
}

float TrueTypeFonts::Kerning(char32_t left, char32_t right, FontWeight weight, int pixelSize) {
    const Choice first = faces->Choose(left, weight, pixelSize);
    const Choice second = faces->Choose(right, weight, pixelSize);
    if (first.Face != second.Face) {
        return 0;
    }
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(first.Font, first.Drawn, second.Drawn));
}

} // namespace Engine::Sdl
