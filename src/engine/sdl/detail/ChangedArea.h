#pragma once

#include "engine/graphics/DrawList.h"

namespace Engine::Sdl::Detail {

/// The part of a screen of `size` pixels where `after` may look different from `before`, in the draw list's pixels
/// from the bottom left; empty when they are equal.
ClipRect ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 size);

} // namespace Engine::Sdl::Detail
