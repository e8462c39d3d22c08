/*
 * Keeps a queue of colour names that is filled in random order and emptied from the front. `Draw`
 * refills the queue through `Fill` when nothing is left, then hands over to `DrawWithoutShuffle`,
 * which does the taking. `Setup` only stores the amounts, so it has to come before the first
 * `Draw`: without colours to add, a filling leaves the queue empty and the draw throws.
 */
#include "devtools/Bag.h"

#include "engine/core/Log.h"
#include "kit/QxRandomHelper.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Log = Engine::Log;

void Bag::Setup(int black, int white) {
    if (setup) {
        Log::Error("This bag has already been set up.");
    }
    amount1 = black;
    amount2 = white;
    setup = true;
}

std::string Bag::Draw() {
    if (!setup) {
        Log::Error("Please call setup first.");
    }
    if (bag.empty()) {
        Fill();
    }
    return DrawWithoutShuffle();
}

// Tosses for a colour until both counts are used up. A toss for a colour that has run out is
// skipped and repeated, so the totals are exact: with 1 black and 0 white left, white tosses pass
// until a black one comes. Zero or negative amounts add nothing.
void Bag::Fill() {
    int blacks = amount1;
    int whites = amount2;
    while (blacks > 0 || whites > 0) {
        const bool isBlack = QxRandomHelper::Next() <= 0.5f;
        int& left = isBlack ? blacks : whites;
        if (left <= 0) {
            continue;
        }
        --left;
        std::string colour = isBlack ? "black" : "white";
        if (QxRandomHelper::Next() <= 0.5f) {
            bag.push_front(std::move(colour));
        } else {
            bag.push_back(std::move(colour));
        }
    }
}

std::string Bag::DrawWithoutShuffle() {
    if (bag.empty()) {
        throw std::runtime_error(
            setup ? fmt::format("the bag is empty: it holds {} black and {} white a filling", amount1, amount2)
                  : "the bag is empty: it has not been set up");
    }
    std::string colour = std::move(bag.front());
    bag.pop_front();
    if (IsTestActive) {
        Log::Info("{}", colour);
    }
    return colour;
}

void Bag::Start() {
    if (!IsTestActive) {
        return;
    }
    Setup(5, 5);
    Log::Info("--------- Bag Test ---------");
    // Ten colours make one filling, so the eleventh draw shows the refill.
    for (int i = 0; i < 11; ++i) {
        Draw();
    }
    Log::Info("----------------------------");
}
