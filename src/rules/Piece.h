#pragma once

#include "rules/Owner.h"
#include "rules/Vector2i.h"

#include <boost/describe/class.hpp>

#include <string>

namespace VornCore {

struct Piece {
    Owner owner = Owner::Player0;
    Vector2i pos;
    /// Such a piece keeps the position where it left, and takes no further part.
    bool isOutOfGame = false;

    static constexpr int CodeCount = 1 << 10;

    /// The piece's code: from the lowest bit, its owner, whether it is in the game, and four bits each of x and y.
    constexpr int ToInt() const {
        return (owner == Owner::Player1 ? 1 : 0) | (isOutOfGame ? 0 : 2) | (pos.x & 15) << 2 | (pos.y & 15) << 6;
    }

    void SetFrom(const Piece& other) { *this = other; }
    bool Equals(const Piece& other) const { return *this == other; }
    constexpr int GetHashCode() const { return ToInt(); }
    std::string ToString() const;
    bool operator==(const Piece&) const = default;
};
BOOST_DESCRIBE_STRUCT(Piece, (), (owner, pos, isOutOfGame))

} // namespace VornCore
