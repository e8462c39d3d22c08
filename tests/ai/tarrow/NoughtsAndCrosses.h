#pragma once

#include "ai/tarrow/AIState.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

/// A small game for the search: noughts and crosses. Code 1 is a cross of player 0, code 2 a nought of player 1,
/// squares numbered row by row from the top left.
class NoughtsAndCrosses : public Tarrow::AIState {
public:
    NoughtsAndCrosses(int pIndex, AIState* parent, int depth, std::vector<int> codes)
        : AIState(pIndex, parent, depth, std::move(codes), 2) {}

    /// A position from a picture such as "XX. .O. .XO", with the given side to move.
    static std::unique_ptr<NoughtsAndCrosses> From(std::string_view picture, int sideToMove) {
        std::vector<int> codes;
        for (const char square : picture) {
            if (square != ' ') {
                codes.push_back(square == 'X' ? 1 : square == 'O' ? 2 : 0);
            }
        }
        return std::make_unique<NoughtsAndCrosses>(1 - sideToMove, nullptr, 0, std::move(codes));
    }

    int sideToMove() const { return 1 - playerIndex; }

    Children& generateChildren() override {
        children.clear();
        if (getWinner() >= 0) {
            return children;
        }
        for (std::size_t square = 0; square < stateRep.size(); ++square) {
            if (stateRep[square] == 0) {
                std::vector<int> codes = stateRep;
                codes[square] = sideToMove() + 1;
                children.push_back(std::make_unique<NoughtsAndCrosses>(sideToMove(), this, depth + 1, codes));
            }
        }
        return children;
    }

    int getWinner() override {
        static constexpr std::array<std::array<int, 3>, 8> lines{
            {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}}};
        for (const auto& line : lines) {
            const int code = stateRep[line[0]];
            if (code != 0 && code == stateRep[line[1]] && code == stateRep[line[2]]) {
                return code - 1;
            }
        }
        return std::ranges::find(stateRep, 0) == stateRep.end() ? 2 : -1;
    }

    /// The square where `child` differs from this position.
    int squareOf(const AIState* child) const {
        for (std::size_t square = 0; square < stateRep.size(); ++square) {
            if (stateRep[square] != child->stateRep[square]) {
                return static_cast<int>(square);
            }
        }
        return -1;
    }
};
