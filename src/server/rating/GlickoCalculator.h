#pragma once

#include <span>
#include <vector>

namespace Glicko {

class GlickoCompetitor;

/// Glickman's rating system, with a term A (`whitePlayerAdvantage`, in rating points) for moving first.
/// For a player (r, RD) who scored sⱼ against the opponents (rⱼ, RDⱼ):
///
///     g(RD) = 1 / √(1 + 3 q² RD² / π²)
///     Eⱼ    = 1 / (1 + 10^(−g(RDⱼ) (r − rⱼ ± A) / 400))      + when the opponent moved first
///     d²    = 1 / (q² Σ g(RDⱼ)² Eⱼ (1 − Eⱼ))
///     RD′   = √(1 / (1/RD² + 1/d²))
///     r′    = r + q RD′² Σ g(RDⱼ) (sⱼ − Eⱼ)
///
/// So a positive A lowers what is expected of the first mover, who then gains more for a win.
namespace GlickoCalculator {

/// ln 10 / 400.
inline constexpr double q = 0.005756462732485115;

using Opponents = std::span<const GlickoCompetitor* const>;

double g(double deviation);
double E(int playerRating, int opponentRating, double opponentDeviation, bool opponentHadWhite,
         double whitePlayerAdvantage);

/// Infinite without a match.
double dSquared(int rating, Opponents opponents, const std::vector<bool>& opponentHadWhites,
                double whitePlayerAdvantage);

/// The change is rounded to the nearest point, halves to even. It is an `ArgumentError` when the outcomes are not
/// one of 0, 0.5 and 1 for each opponent, or when the new rating does not fit an `int`.
int getNewRating(int rating, double deviation, Opponents opponents, std::span<const double> outcomes,
                 const std::vector<bool>& opponentHadWhites, double whitePlayerAdvantage);

double getNewRatingDeviation(int rating, double deviation, Opponents opponents,
                             const std::vector<bool>& opponentHadWhites, double whitePlayerAdvantage);

/// The same over the matches in the competitor's profile.
int getNewRating(const GlickoCompetitor& competitor, double whitePlayerAdvantage);
double getNewRatingDeviation(const GlickoCompetitor& competitor, double whitePlayerAdvantage);

} // namespace GlickoCalculator
} // namespace Glicko
