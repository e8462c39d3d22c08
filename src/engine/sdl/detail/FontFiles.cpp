/*
 * Asks fontconfig for the installed face closest to a family and weight, and accepts it only when
 * it belongs to that family. The request is a pattern that the configuration and the defaults fill
 * in before the match; the file and face index are then read from the result. Every call shares
 * one configuration, loaded at the first.
 */
#include "engine/sdl/detail/FontFiles.h"

#include <fmt/core.h>

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine::Sdl::Detail {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

FcConfig* Config() {
    // Loaded once; when that fails, the null stays and each later call raises again without
    // another try.
    static const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        throw std::runtime_error("fontconfig cannot load its configuration");
    }
    return config.get();
}

} // namespace

FontFile FindFont(std::string_view family, bool isBold) {
    const std::string name(family);
    const PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, isBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(Config(), pattern.get(), &result));
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The match is the nearest font, whatever its family, so the name is compared, ignoring case:
    // "arial" accepts "Arial" but not a substitute such as "DejaVu Sans".
    const bool isFound = match && FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                         strcasecmp(reinterpret_cast<const char*>(matchedFamily), name.c_str()) == 0 &&
                         FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch;
    if (!isFound) {
        throw std::runtime_error(fmt::format("the font \"{}\" is not installed", family));
    }
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The path copies the name, which belongs to the match and goes with it on return.
    return {.Path = reinterpret_cast<const char*>(file), .Index = index};
}

} // namespace Engine::Sdl::Detail
