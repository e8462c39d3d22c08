#pragma once

#include "ai/VornAiState.h"

#include <initializer_list>
#include <vector>

/// A position code with the given pieces of seat 0 and seat 1 and no extra moves.
inline std::vector<int> Code(std::initializer_list<Vector2i> seat0, std::initializer_list<Vector2i> seat1) {
    using VornAiCodes::Height;
    using VornAiCodes::Width;
    std::vector<int> code(Width * Height + 2, 0);
    for (const Vector2i pos : seat0) {
        code[2 + pos.x + Width * pos.y] = 1;
    }
    for (const Vector2i pos : seat1) {
        code[2 + pos.x + Width * pos.y] = 2;
    }
    return code;
}
