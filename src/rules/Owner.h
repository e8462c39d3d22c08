#pragma once

#include "rules/Field.h"

#include <boost/describe/enum.hpp>

namespace VornCore {

/// A side of the match. Seat 0 plays the pieces of `Player0`.
enum class Owner { Player0, Player1 };
BOOST_DESCRIBE_ENUM(Owner, Player0, Player1)

constexpr Owner OpponentOf(Owner owner) {
    return owner == Owner::Player0 ? Owner::Player1 : Owner::Player0;
}

/// The squares that the side has to cover.
constexpr FieldType FinishOf(Owner owner) {
    return owner == Owner::Player0 ? FieldType::FinishPlayer0 : FieldType::FinishPlayer1;
}

} // namespace VornCore
