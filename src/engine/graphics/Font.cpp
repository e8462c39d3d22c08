/*
 * Keeps the process's glyph source and the atlas made from it in one static. The atlas is built
 * when first asked for, from the source installed by then.
 */
#include "engine/graphics/Font.h"

#include "engine/core/Errors.h"
#include "engine/graphics/detail/GlyphAtlas.h"

#include <utility>

namespace Engine {
namespace {

struct Installation {
    std::shared_ptr<GlyphSource> Source;
    std::shared_ptr<Detail::GlyphAtlas> Atlas;
};

Installation& Installed() {
    static Installation installed;
    return installed;
}

} // namespace

void Fonts::Use(std::shared_ptr<GlyphSource> source) {
    // Leaves Atlas null, so the next request builds one from the new source.
    Installed() = {.Source = std::move(source)};
}

GlyphSource& Fonts::Source() {
    if (!Installed().Source) {
        throw InvalidOperationError("no fonts are installed");
    }
    return *Installed().Source;
}

std::shared_ptr<Detail::GlyphAtlas> Detail::InstalledAtlas() {
    Installation& installed = Installed();
    // A full atlas is replaced, not emptied; whoever still shares the old one keeps it alive.
    if (!installed.Atlas || installed.Atlas->IsFull()) {
        Fonts::Source(); // raises while none is installed
        installed.Atlas = std::make_shared<GlyphAtlas>(installed.Source);
    }
    return installed.Atlas;
}

} // namespace Engine
