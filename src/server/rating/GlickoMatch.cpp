/*
 * Answers questions about one match from either player's side. The outcome is stored once, as the
 * first player saw it, and turned round for the second. `Register` hands the match to both
 * profiles, which call back `getOpponent` and `getOutcome` to take their own view of it.
 */
#include "server/rating/GlickoMatch.h"

#include "server/rating/GlickoCompetitor.h"

namespace Glicko {

using enum GlickoMatch::GlickoMatchOutcome;

GlickoMatch::GlickoMatchOutcome GlickoMatch::getOpposite(GlickoMatchOutcome outcome) {
    switch (outcome) {
    case WIN:
        return LOSS;
    case LOSS:
        return WIN;
    case DRAW:
        return DRAW;
    case UNDEFINED:
        break;
    }
    return UNDEFINED;
}

double GlickoMatch::getValue(GlickoMatchOutcome outcome) {
    if (outcome == WIN) {
        return 1;
    }
    return outcome == DRAW ? 0.5 : 0;
}

GlickoCompetitor* GlickoMatch::getOpponent(const GlickoCompetitor& player) const {
    if (player.getID() == firstPlayer->getID()) {
        return secondPlayer;
    }
    return player.getID() == secondPlayer->getID() ? firstPlayer : nullptr;
}

GlickoMatch::GlickoMatchOutcome GlickoMatch::getOutcome(const GlickoCompetitor& competitor) const {
    if (competitor.getID() == firstPlayer->getID()) {
        return outcome;
    }
    return competitor.getID() == secondPlayer->getID() ? getOpposite(outcome) : UNDEFINED;
}

// A stored `WIN` thus enters the first player's profile as 1 and, through `getOpposite`, the
// second player's as 0.
void GlickoMatch::Register() const {
    firstPlayer->getProfile().registerMatch(*this);
    secondPlayer->getProfile().registerMatch(*this);
}

} // namespace Glicko
