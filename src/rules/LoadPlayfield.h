#pragma once

#include "rules/GameState.h"

#include <string_view>

namespace VornCore {

/// The start of a match on a map, with both seats empty. The pieces on the board come first, those of `Player0` before
/// those of `Player1`; then, in the same order, as many as each side is to have lost already.
GameState LoadPlayfield(std::string_view name, std::string_view text, int additionalDead0 = 0, int additionalDead1 = 0);

} // namespace VornCore
