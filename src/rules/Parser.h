#pragma once

#include "rules/Vector2i.h"

#include <string_view>
#include <vector>

/// What a map text says. Each list runs from the bottom row upwards, and from left to right within a row.
struct DataField {
    Vector2i Size;
    std::vector<Vector2i> Finish0;
    std::vector<Vector2i> Finish1;
    std::vector<Vector2i> Start0;
    std::vector<Vector2i> Start1;
    std::vector<Vector2i> Blocker;
    /// The holes.
    std::vector<Vector2i> Empty;
};

/// Map texts: a line for each row, the top one first, and a character for each square.
///
///                      no piece   piece of 0   piece of 1
///     normal square       0           1            2
///     finish of 0         3           5            7
///     finish of 1         4           6            8
///
/// 9 is a blocker, x a hole and anything else a normal square. Blank lines and the white space round a row are skipped.
namespace Parser {

/// The first row sets the width. A shorter one, or no row at all, is an `IndexOutOfRangeError`.
DataField Load(std::string_view text);

} // namespace Parser
