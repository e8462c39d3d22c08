#pragma once

#include "engine/core/Component.h"

namespace Engine {

/// Marks the root of a tree of interface rectangles. Its extent is the `RectTransform` beside it.
class Canvas : public Component {};

} // namespace Engine
