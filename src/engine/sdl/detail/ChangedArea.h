#pragma once

#include "engine/graphics/DrawList.h"

#include <vector>

namespace Engine::Sdl::Detail {

/// The parts of a screen of `size` pixels where `after` may look different from `before`, in the draw list's pixels
/// from the bottom left, none when they are equal. Changes that lie apart, such as rows that blink, stay apart, so
/// that what lies between them need not be drawn; they overlap no other part.
std::vector<ClipRect> ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 size);

} // namespace Engine::Sdl::Detail
