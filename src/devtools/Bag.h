#pragma once

#include "engine/core/Component.h"

#include <deque>
#include <string>

/// A bag of "black" and "white" that is drawn from without putting back, and filled again, in a new random order,
/// once it is empty. With `IsTestActive` it prints a self-test when it starts: eleven draws from five of each.
class Bag : public Engine::Component {
public:
    bool IsTestActive = false;
    /// The colours left, the next one first.
    std::deque<std::string> bag;
    /// How many "black" and "white" each filling adds.
    int amount1 = 0;
    int amount2 = 0;
    bool setup = false;

    /// Once only: a second call logs an error, and takes the new amounts all the same.
    void Setup(int black, int white);
    /// Fills the bag first when it is empty. Raises when it stays empty, as a bag set up with no colour does.
    std::string Draw();
    /// Adds the amounts, each colour at the front or the end at random.
    void Fill();
    /// Takes the first colour, and prints it when `IsTestActive`. Raises on an empty bag.
    std::string DrawWithoutShuffle();

private:
    void Start() override;
};
