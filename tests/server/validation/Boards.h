#pragma once

#include "rules/LoadPlayfield.h"

#include <memory>
#include <string_view>

/// Small boards that leave the first seat few choices.
namespace Boards {

/// Either piece wins by moving up.
inline constexpr const char* NearlyWon = "3002\n"
                                         "1002\n"
                                         "1004";

/// The piece on (0, 1) can only leave the board, and the other two cannot move.
inline constexpr const char* OneWayOut = "99999\n"
                                         "91919\n"
                                         "99999\n"
                                         "19224\n"
                                         "99300";

inline constexpr const char* WalledIn = "99999\n"
                                        "91919\n"
                                        "99999\n"
                                        "32240";

inline constexpr const char* Open = "30220\n"
                                    "00000\n"
                                    "00000\n"
                                    "00000\n"
                                    "01104";

/// The first seat is to move. A seat without an id stays empty.
inline VornCore::GameState Seated(std::string_view map, const char* first = "a", const char* second = "b") {
    const auto seat = [](const char* id) {
        return id ? std::make_shared<Tovaro::Player>(Tovaro::Player{id}) : nullptr;
    };
    VornCore::GameState state = VornCore::LoadPlayfield("test", map);
    state.players = {seat(first), seat(second)};
    state.activePlayer = state.players[0];
    return state;
}

} // namespace Boards
