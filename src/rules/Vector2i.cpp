/*
 * Writes a vector as its two numbers, such as "3 / -1".
 */
#include "rules/Vector2i.h"

#include <fmt/core.h>

std::string Vector2i::ToString() const {
    return fmt::format("{} / {}", x, y);
}
