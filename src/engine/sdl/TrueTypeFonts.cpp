/*
 * Draws and measures single characters with SDL_ttf, from two chains of faces, regular and bold,
 * that follow the order of the families. The constructor finds a file for each family and weight
 * and opens it at once; other sizes are opened when first asked for and stay open until the chains
 * are destroyed. Rendering and kerning pick a face by the same search, so they agree on what is
 * drawn for a character, while the metrics come from the first face alone.
 */
#include "engine/sdl/TrueTypeFonts.h"

#include "engine/sdl/detail/FontFiles.h"
#include "engine/sdl/detail/SdlError.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace Engine::Sdl {
namespace {

using Detail::SdlError;

// Has no destructor of its own: the fonts in `BySize` are closed by `Faces`, or by the constructor
// of `TrueTypeFonts` once it finds that the face has one size.
struct Face {
    Detail::FontFile File;
    // Keyed by the size after `At` has limited it; a face of one size has the single key 0.
    std::map<int, TTF_Font*> BySize;
    /// Of bitmaps in one size, as colour emoji are: opened once, and scaled to the size asked for.
    bool IsFixedSize = false;
};

/// What draws a character: the face and the character it draws in its place, if any, and how much larger than the
/// face's own size.
struct Choice {
    // Borrowed from the face's `BySize`, so it must not be closed by whoever holds the choice.
    TTF_Font* Font;
    char32_t Drawn;
    // The place in the chain of the weight asked for, by which `Kerning` tells whether two
    // characters share a face.
    std::size_t Face;
    float Scale = 1;
};

constexpr char32_t Replacement = U'\uFFFD';

/// Whether any pixel with ink is other than grey.
bool HasColour(const Image& image) {
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        const std::uint8_t* pixel = &image.Pixels[i];
        // Clear pixels are passed over, since their colour is never seen.
        if (pixel[3] != 0 && (pixel[0] != pixel[1] || pixel[1] != pixel[2])) {
            return true;
        }
    }
    return false;
}

/// Made smaller by `scale`, each pixel the average of those it covers, weighted by their alpha.
Image Shrink(const Image& image, float scale) {
    // Rounded, but never below one pixel: 136 at a scale of 0.15 gives 20, and 10 at 0.04 gives 1
    // rather than 0.
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.Width) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.Height) * scale)));
    Image shrunk(width, height);
    for (int y = 0; y < height; ++y) {
        // Whole-number bounds that leave no gap and no overlap: 5 rows made into 2 are split into
        // rows 0 to 1 and 2 to 4. The lower limit of one row keeps the average from being taken
        // over nothing.
        const int fromY = y * image.Height / height;
        const int toY = std::max(fromY + 1, (y + 1) * image.Height / height);
        for (int x = 0; x < width; ++x) {
            const int fromX = x * image.Width / width;
            const int toX = std::max(fromX + 1, (x + 1) * image.Width / width);
            std::array<double, 4> sum{};
            for (int sy = fromY; sy < toY; ++sy) {
                for (int sx = fromX; sx < toX; ++sx) {
                    const std::uint8_t* pixel = &image.Pixels[(static_cast<std::size_t>(sy) * image.Width + sx) * 4];
                    for (int channel = 0; channel < 3; ++channel) {
                        // Without the weight, clear pixels would darken the edges: an opaque red
                        // pixel beside a clear black one stays full red, with an alpha of 128.
                        sum[channel] += pixel[channel] * pixel[3];
                    }
                    sum[3] += pixel[3];
                }
            }
            std::uint8_t* out = &shrunk.Pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            const double count = static_cast<double>(toY - fromY) * (toX - fromX);
            // Where all the covered pixels are clear there is no weight to divide by, and the
            // colour stays as the new image has it.
            for (int channel = 0; channel < 3 && sum[3] > 0; ++channel) {
                out[channel] = static_cast<std::uint8_t>(std::lround(sum[channel] / sum[3]));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(sum[3] / count));
        }
    }
    return shrunk;
}

/// Characters that change how their neighbours look, or nothing, and show nothing of their own: variation selectors
/// and joiners of emoji, marks of direction, tags. Drawn as a box they would spoil the text around them.
bool IsInvisible(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

// Ties the fonts to the library's lifetime: SDL_ttf starts before the first font is opened and
// ends after the last is closed.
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

    // A copy would hold the same font pointers and close them a second time.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    std::vector<Face>& Chain(FontWeight weight) { return weight == FontWeight::Bold ? Bold : Regular; }

    static TTF_Font* At(Face& face, int pixelSize) {
        // Sizes of scalable faces start at 1, so the key 0 cannot clash with them. A request for
        // 5000 shares the font opened at 2048.
        pixelSize = face.IsFixedSize ? 0 : std::clamp(pixelSize, 1, 2048);
        if (const auto found = face.BySize.find(pixelSize); found != face.BySize.end()) {
            return found->second;
        }
        TTF_Font* font = TTF_OpenFontIndex(face.File.Path.c_str(), std::max(pixelSize, 1), face.File.Index);
        if (font == nullptr) {
            throw SdlError(fmt::format("cannot read the font {}", face.File.Path.string()));
        }
        // Stored only once it has opened, so a failure leaves no null pointer in the cache.
        return face.BySize[pixelSize] = font;
    }

    // Tries the faces in order and opens each at this size on the way, so a character that only
    // the last one has opens them all.
    std::optional<Choice> Provider(char32_t character, FontWeight weight, int pixelSize) {
        std::vector<Face>& chain = Chain(weight);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            TTF_Font* font = At(chain[i], pixelSize);
            if (TTF_GlyphIsProvided32(font, character) != 0) {
                // A face of one size is made as tall as the first face in the size asked for.
                const float scale = chain[i].IsFixedSize ? static_cast<float>(TTF_FontHeight(At(chain[0], pixelSize))) /
                                                               static_cast<float>(std::max(TTF_FontHeight(font), 1))
                                                         : 1.0f;
                // With a first face 20 pixels tall and bitmaps 125 tall, the scale is 0.16.
                return Choice{.Font = font, .Drawn = character, .Face = i, .Scale = scale};
            }
        }
        return std::nullopt;
    }

    // Always gives a font: the character itself, else the replacement character, else a question
    // mark from the first face, whether or not that face has one. The chain must not be empty,
    // which the constructor sees to.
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

// `faces` is complete before the body runs, so when a later family fails, the fonts opened so far
// are still closed.
TrueTypeFonts::TrueTypeFonts(const std::vector<std::string>& families) : faces(std::make_unique<Faces>()) {
    if (families.empty()) {
        throw std::runtime_error("no font family is given");
    }
    for (const std::string& family : families) {
        for (auto* chain : {&faces->Regular, &faces->Bold}) {
            chain->push_back({.File = Detail::FindFont(family, chain == &faces->Bold)});
            // A file that cannot be read shows now, rather than at the first text.
            Face& face = chain->back();
            // `IsFixedSize` is still false here, so the two calls really ask for 16 and 32; equal
            // heights mean that the size asked for has no effect.
            face.IsFixedSize = TTF_FontHeight(Faces::At(face, 16)) == TTF_FontHeight(Faces::At(face, 32));
            if (face.IsFixedSize) {
                for (const auto& [size, font] : face.BySize) {
                    TTF_CloseFont(font);
                }
                // `At` looks only under the key 0 from now on, and the closed pointers must not be
                // left for the destructor to close again.
                face.BySize.clear();
            }
        }
    }
}

// Defined here because `std::unique_ptr` needs the complete `Faces` to delete it.
TrueTypeFonts::~TrueTypeFonts() = default;

FontMetrics TrueTypeFonts::Metrics(FontWeight weight, int pixelSize) {
    TTF_Font* font = Faces::At(faces->Chain(weight).front(), pixelSize);
    // SDL_ttf gives the descent as a negative number below the baseline: -4 becomes 4.
    return {.Ascent = static_cast<float>(TTF_FontAscent(font)),
            .Descent = static_cast<float>(-TTF_FontDescent(font)),
            .LineHeight = static_cast<float>(TTF_FontLineSkip(font))};
}

GlyphBitmap TrueTypeFonts::Render(char32_t character, FontWeight weight, int pixelSize) {
    // A font that has such a character still gets to draw it; only otherwise is it left out,
    // before `Choose` would put the replacement in its place.
    if (IsInvisible(character) && !faces->Provider(character, weight, pixelSize)) {
        return {};
    }
    const Choice choice = faces->Choose(character, weight, pixelSize);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    TTF_GlyphMetrics32(choice.Font, choice.Drawn, &minX, &maxX, &minY, &maxY, &advance);
    GlyphBitmap glyph{.Advance = static_cast<float>(advance) * choice.Scale};

    // Drawn in white, so that a glyph without colours of its own counts as grey in `HasColour`.
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(choice.Font, choice.Drawn, SDL_Color{255, 255, 255, 255});
    SDL_Surface* converted = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    // The advance is kept even when there is no bitmap, so the text after it still moves on.
    if (converted == nullptr) {
        return glyph;
    }
    Image pixels(converted->w, converted->h);
    // Copied row by row, since a surface's rows may be padded beyond their pixels.
    for (int y = 0; y < converted->h; ++y) {
        std::copy_n(
            static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
            static_cast<std::size_t>(converted->w) * 4, &pixels.Pixels[static_cast<std::size_t>(y) * converted->w * 4]);
    }
    SDL_FreeSurface(converted);
    if (choice.Scale != 1) {
        pixels = Shrink(pixels, choice.Scale);
    }
    glyph.IsColour = HasColour(pixels);

    // The glyph stands in a box as tall as the font, with the pen at its left edge or left of the ink that overhangs
    // it; the bitmap keeps only the ink.
    const auto alphaAt = [&](int x, int y) {
        return pixels.Pixels[(static_cast<std::size_t>(y) * pixels.Width + x) * 4 + 3];
    };
    // The bounds start inside out, so a glyph without ink ends with `right` below `left` and gets
    // no bitmap.
    int left = pixels.Width;
    int right = -1;
    int top = pixels.Height;
    int bottom = -1;
    for (int y = 0; y < pixels.Height; ++y) {
        for (int x = 0; x < pixels.Width; ++x) {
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
                const std::size_t from = (static_cast<std::size_t>(y) * pixels.Width + x) * 4;
                const std::size_t to = (static_cast<std::size_t>(y - top) * glyph.Pixels.Width + (x - left)) * 4;
                // For a grey glyph only the alpha is taken over, and the colour stays the one the
                // image was filled with.
                if (glyph.IsColour) {
                    std::copy_n(&pixels.Pixels[from], 3, &glyph.Pixels.Pixels[to]);
                }
                glyph.Pixels.Pixels[to + 3] = pixels.Pixels[from + 3];
            }
        }
        // `minX` is in the face's own size and must be scaled, while `left` is already counted in
        // scaled pixels. With a `minX` of -2 and ink from column 0 the bearing is -2; with a
        // `minX` of 1 and ink from column 1 it is 1.
        glyph.BearingX = static_cast<int>(std::lround(static_cast<float>(std::min(minX, 0)) * choice.Scale)) + left;
        // From the baseline up to the top of the ink: an ascent of 15 with 4 empty rows above
        // gives 11.
        glyph.BearingY =
            static_cast<int>(std::lround(static_cast<float>(TTF_FontAscent(choice.Font)) * choice.Scale)) - top;
    }
    return glyph;
}

float TrueTypeFonts::Kerning(char32_t left, char32_t right, FontWeight weight, int pixelSize) {
    const Choice first = faces->Choose(left, weight, pixelSize);
    const Choice second = faces->Choose(right, weight, pixelSize);
    // A face knows kerning only between its own glyphs.
    if (first.Face != second.Face) {
        return 0;
    }
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(first.Font, first.Drawn, second.Drawn));
}

} // namespace Engine::Sdl
