/*
 * Holds a player's rating state and the results that a rating calculation reads. A match enters
 * through `registerMatch`, which asks the match for this player's side of it and appends to three
 * lists whose equal indices belong together. The deviation is stored as given and raised to the
 * floor only when read, so a changed floor applies at once to existing players.
 */
#include "server/rating/GlickoCompetitor.h"

#include "engine/core/Errors.h"
#include "server/rating/GlickoMatch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace Glicko {
namespace {

constexpr double MaxGrownDeviation = 350;

std::atomic<double> c = 35;
std::atomic<double> rDMin = 50;

// With `c` at 35, a deviation of 50 and 4 periods give √(2500 + 1225 · 4) ≈ 86.
double Grown(double deviation, double periods) {
    // Read once, so that both factors are the same value even if the setter runs meanwhile.
    const double growth = c;
    return std::min(MaxGrownDeviation, std::sqrt(deviation * deviation + growth * growth * periods));
}

} // namespace

void GlickoCompetitor::MatchProfile::registerMatch(const GlickoMatch& match) {
    // Looked up before anything is appended, so a refused match leaves the three lists equally
    // long.
    const GlickoCompetitor* opponent = match.getOpponent(glickoCompetitor);
    if (!opponent) {
        throw Engine::ArgumentError(glickoCompetitor.getID() + " does not play in this match");
    }
    opponents.push_back(opponent);
    outcomes.push_back(GlickoMatch::getValue(match.getOutcome(glickoCompetitor)));
    opponentHadWhites.push_back(match.hadPlayerWhite(*opponent));
}

void GlickoCompetitor::MatchProfile::clear() {
    opponents.clear();
    outcomes.clear();
    opponentHadWhites.clear();
}

GlickoCompetitor::GlickoCompetitor(std::string id, int rating, double oldRatingDeviation, int matchesActive)
    : id(std::move(id)), rating(rating), ratingDeviation(oldRatingDeviation), matches_active(matchesActive) {}

GlickoCompetitor::GlickoCompetitor(std::string id, int rating, double oldRatingDeviation,
                                   double timeSinceLastParticipation, int matchesActive)
    : GlickoCompetitor(std::move(id), rating, Grown(oldRatingDeviation, timeSinceLastParticipation), matchesActive) {}

void GlickoCompetitor::setDefaultC(double value) {
    c = value;
}

void GlickoCompetitor::setDefaultRDMin(double value) {
    rDMin = value;
}

double GlickoCompetitor::getRatingDeviation() const {
    return std::max(ratingDeviation, rDMin.load());
}

} // namespace Glicko
