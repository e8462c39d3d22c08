#pragma once

#include "rules/Vector2i.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

namespace Tutorial {

/// A square of the board, or an offset in the world.
struct Pos {
    float x = 0;
    float y = 0;
    float z = 0;

    /// The square that holds the point. A coordinate that does not fit an `int` is an `ArgumentOutOfRangeError`.
    Vector2i ToV2i() const;
    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Pos, (), (x, y, z))

/// A place in the world, given by the name of an anchor.
struct ObjPos {
    std::string obj;
    std::optional<Pos> offset;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(ObjPos, (), (obj, offset))

struct Arrow {
    ObjPos from;
    ObjPos to;
    /// "animated-move" for an arrow that moves; anything else stands still.
    std::string type;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Arrow, (), (from, to, type))

} // namespace Tutorial
