#include "engine/graphics/Font.h"

#include "engine/core/Errors.h"

#include <utility>

namespace Engine::Fonts {
namespace {

std::shared_ptr<GlyphSource>& Installed() {
    static std::shared_ptr<GlyphSource> source;
    return source;
}

} // namespace

void Use(std::shared_ptr<GlyphSource> source) {
    Installed() = std::move(source);
}

GlyphSource& Source() {
    if (!Installed()) {
        throw InvalidOperationError("no fonts are installed");
    }
    return *Installed();
}

bool IsAvailable() {
    return Installed() != nullptr;
}

} // namespace Engine::Fonts
