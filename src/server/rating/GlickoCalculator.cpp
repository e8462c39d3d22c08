/*
 * Computes a player's new rating and rating deviation from the matches of one period.
 * SumOverMatches walks the opponents once for each sum needed, and g and E supply the weight and
 * the expected outcome of each match. Both results start from the old rating and the old
 * deviation, so a caller must compute both before storing either. Nothing is kept between calls.
 */
#include "server/rating/GlickoCalculator.h"

#include "engine/core/Errors.h"
#include "server/rating/GlickoCompetitor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Glicko::GlickoCalculator {
namespace {

double Square(double value) {
    return value * value;
}

/// Σ term(j, g(RDⱼ), Eⱼ) over the matches that both lists describe.
double SumOverMatches(int rating, Opponents opponents, const std::vector<bool>& opponentHadWhites,
                      double whitePlayerAdvantage, const auto& term) {
    double sum = 0;
    for (std::size_t j = 0; j < std::min(opponents.size(), opponentHadWhites.size()); ++j) {
        const double deviation = opponents[j]->getRatingDeviation();
        sum += term(j, g(deviation),
                    E(rating, opponents[j]->getRating(), deviation, opponentHadWhites[j], whitePlayerAdvantage));
    }
    return sum;
}

/// 1/RD² + 1/d²: how well the rating is known after the period.
double Precision(int rating, double deviation, Opponents opponents, const std::vector<bool>& opponentHadWhites,
                 double whitePlayerAdvantage) {
    return 1 / Square(deviation) + 1 / dSquared(rating, opponents, opponentHadWhites, whitePlayerAdvantage);
}

// Must run before the outcomes are read by opponent index, since a shorter list would be read past
// its end. The exact comparison works because 0, 0.5 and 1 have exact double values.
void CheckOutcomes(Opponents opponents, std::span<const double> outcomes) {
    if (opponents.size() != outcomes.size()) {
        throw Engine::ArgumentError("Invalid opponent data passed to Glicko calculator.");
    }
    if (!std::ranges::all_of(outcomes, [](double s) { return s == 0 || s == 0.5 || s == 1; })) {
        throw Engine::ArgumentError("Invalid outcome data passed to Glicko calculator.");
    }
}

int ToRating(double points) {
    // Converting a double outside the int range is undefined, so the range is tested first. NaN
    // fails both comparisons and throws as well.
    if (points >= std::numeric_limits<int>::min() && points <= std::numeric_limits<int>::max()) {
        return static_cast<int>(points);
    }
    throw Engine::ArgumentOutOfRangeError("the new rating is out of range");
}

} // namespace

// Gives 1 at deviation 0 and falls towards 0 as the deviation grows, so results against poorly
// known opponents count for less.
double g(double deviation) {
    return 1 / std::sqrt(1 + 3 * Square(q) * Square(deviation) / Square(std::numbers::pi));
}

// The expected outcome between 0 and 1. With no advantage, equal ratings give 1 / (1 + 1) = 0.5,
// and a lead of 400 over an opponent with deviation 0 gives 1 / (1 + 0.1), about 0.91.
double E(int playerRating, int opponentRating, double opponentDeviation, bool opponentHadWhite,
         double whitePlayerAdvantage) {
    // The cast comes before the subtraction, so that ratings far apart cannot overflow an int.
    const double lead = static_cast<double>(playerRating) - opponentRating +
                        (opponentHadWhite ? whitePlayerAdvantage : -whitePlayerAdvantage);
    return 1 / (1 + std::pow(10, -g(opponentDeviation) * lead / 400));
}

double dSquared(int rating, Opponents opponents, const std::vector<bool>& opponentHadWhites,
                double whitePlayerAdvantage) {
    const double information = SumOverMatches(
        rating, opponents, opponentHadWhites, whitePlayerAdvantage,
        [](std::size_t, double weight, double expected) { return Square(weight) * expected * (1 - expected); });
    // Without matches the sum is 0 and the result infinite, so its share in Precision is 0 and
    // both rating and deviation stay as they were.
    return 1 / (Square(q) * information);
}

int getNewRating(int rating, double deviation, Opponents opponents, std::span<const double> outcomes,
                 const std::vector<bool>& opponentHadWhites, double whitePlayerAdvantage) {
    CheckOutcomes(opponents, outcomes);
    // Positive when the player did better than expected: a win where 0.5 was expected adds half
    // the weight, a draw there adds nothing.
    const double surprise = SumOverMatches(
        rating, opponents, opponentHadWhites, whitePlayerAdvantage,
        [&](std::size_t j, double weight, double expected) { return weight * (outcomes[j] - expected); });
    const double precision = Precision(rating, deviation, opponents, opponentHadWhites, whitePlayerAdvantage);
    // The change is rounded, not the sum; in the default rounding mode halves go to the even
    // number, so 1500 with a change of 2.5 becomes 1502.
    return ToRating(rating + std::nearbyint(q / precision * surprise));
}

double getNewRatingDeviation(int rating, double deviation, Opponents opponents,
                             const std::vector<bool>& opponentHadWhites, double whitePlayerAdvantage) {
    return std::sqrt(1 / Precision(rating, deviation, opponents, opponentHadWhites, whitePlayerAdvantage));
}

int getNewRating(const GlickoCompetitor& competitor, double whitePlayerAdvantage) {
    const GlickoCompetitor::MatchProfile& profile = competitor.getProfile();
    return getNewRating(competitor.getRating(), competitor.getRatingDeviation(), profile.getOpponents(),
                        profile.getOutcomes(), profile.getOpponentHadWhites(), whitePlayerAdvantage);
}

double getNewRatingDeviation(const GlickoCompetitor& competitor, double whitePlayerAdvantage) {
    const GlickoCompetitor::MatchProfile& profile = competitor.getProfile();
    return getNewRatingDeviation(competitor.getRating(), competitor.getRatingDeviation(), profile.getOpponents(),
                                 profile.getOpponentHadWhites(), whitePlayerAdvantage);
}

} // namespace Glicko::GlickoCalculator
