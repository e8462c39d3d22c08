/*
 * Writes a piece as one line of text, with its owner by name.
 */
#include "rules/Piece.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

namespace VornCore {

std::string Piece::ToString() const {
    return fmt::format("[pos {} owner {} out {}]", pos.ToString(), TextForms::Name(owner),
                       TextForms::Flag(isOutOfGame));
}

} // namespace VornCore
