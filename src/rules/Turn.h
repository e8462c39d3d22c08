#pragma once

#include "backend/Player.h"
#include "rules/Move.h"
#include "rules/Vector2i.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VornCore {

/// One move of one player.
struct Turn {
    std::shared_ptr<Tovaro::Player> player;
    Vector2i pos;
    Vector2i dir;
    /// It spends one of the player's extra moves, and may be played out of turn.
    bool isExtra = false;

    static Turn Create(std::shared_ptr<Tovaro::Player> player, Vector2i pos, Vector2i dir, bool isExtra);

    static std::string ToJson(const Turn& turn);
    static Turn FromJson(std::string_view text);

    Move AsMove() const { return {pos, dir}; }
    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Turn, (), (player, pos, dir, isExtra))

/// The turns of one confirmation, in the order played. Its text is the payload that the servers store.
struct TurnGroup {
    std::vector<Turn> turns;
    std::optional<std::string> Sticker;

    static std::string ToJson(const TurnGroup& group);
    static TurnGroup FromJson(std::string_view text);
};
BOOST_DESCRIBE_STRUCT(TurnGroup, (), (turns, Sticker))

} // namespace VornCore
