/*
 * Collects the matches of a rating period and applies their results at its end. Adding a match
 * already writes it into both players' profiles; the final step computes from those profiles and
 * then empties them.
 */
#include "server/rating/GlickoMatchSet.h"

#include "server/rating/GlickoCalculator.h"
#include "server/rating/GlickoCompetitor.h"

#include <algorithm>

namespace Glicko {

void GlickoMatchSet::addMatch(const GlickoMatch& match) {
    matches.push_back(match);
    match.Register();
}

std::vector<GlickoCompetitor*> GlickoMatchSet::getCompetitors() const {
    std::vector<GlickoCompetitor*> competitors;
    for (const GlickoMatch& match : matches) {
        for (GlickoCompetitor* player : {&match.getFirstPlayer(), &match.getSecondPlayer()}) {
            // Players are compared by address here, not by id.
            if (std::ranges::find(competitors, player) == competitors.end()) {
                competitors.push_back(player);
            }
        }
    }
    return competitors;
}

void GlickoMatchSet::assignNewDataToAllCompetitors(double whitePlayerAdvantage) {
    struct Update {
        GlickoCompetitor* Competitor;
        int Rating;
        double Deviation;
    };
    // All results are computed before the first is stored. The formulas use the opponents' ratings
    // and deviations, so storing early would make the result depend on the order of the players.
    std::vector<Update> updates;
    for (GlickoCompetitor* competitor : getCompetitors()) {
        updates.push_back({competitor, GlickoCalculator::getNewRating(*competitor, whitePlayerAdvantage),
                           GlickoCalculator::getNewRatingDeviation(*competitor, whitePlayerAdvantage)});
    }
    for (const auto& [competitor, rating, deviation] : updates) {
        competitor->setRating(rating);
        competitor->setRatingDeviation(deviation);
        competitor->getProfile().clear();
    }
}

} // namespace Glicko
