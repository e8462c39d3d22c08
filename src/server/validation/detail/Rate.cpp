/*
 * Turns the stored ratings of two players and the result of their match into new ratings. Both
 * become Glicko competitors, a period holding that single match is worked out, and the updated
 * competitors are converted back for the reply.
 */
#include "rules/Balancing.h"
#include "server/rating/GlickoMatchSet.h"
#include "server/validation/CommandProcessor.h"
#include "server/validation/detail/Commands.h"

namespace CommandProcessor {
namespace {

using Glicko::GlickoCompetitor;
using Outcome = Glicko::GlickoMatch::GlickoMatchOutcome;

// The result as `player` sees it. The draw flag is tested first, so a winner's id beside it has no
// effect; without a draw, an id other than the player's own means a loss.
Outcome OutcomeFor(const GlickoCompetitor& player, const Tovaro::JsonRunningGame& match) {
    if (match.is_draw) {
        return Outcome::DRAW;
    }
    return player.getID() == match.winner_player_id ? Outcome::WIN : Outcome::LOSS;
}

} // namespace

GlickoCompetitor CreateGlickoCompetitor(const Tovaro::JsonRating& rating) {
    if (rating.Unrated()) {
        return {rating.playerId, Balancing::InitialRating, Balancing::InitialRatingDeviation, 0};
    }
    // `extra0` carries the rating deviation, here as in the reply.
    return {rating.playerId, rating.rating, rating.extra0, 0};
}

Tovaro::JsonRating CreateJsonRating(const GlickoCompetitor& competitor) {
    return {.playerId = competitor.getID(),
            .rating = competitor.getRating(),
            .extra0 = static_cast<float>(competitor.getRatingDeviation())};
}

Tovaro::JsonResult Detail::Rate(const Tovaro::JsonRequest& request) {
    GlickoCompetitor::setDefaultRDMin(Balancing::MinRatingDeviation);
    GlickoCompetitor first = CreateGlickoCompetitor(Required(request.rating_1st, "rating_1st"));
    GlickoCompetitor second = CreateGlickoCompetitor(Required(request.rating_2nd, "rating_2nd"));

    Glicko::GlickoMatchSet period;
    // The outcome is that of `first`, so WIN means that `second` lost.
    period.addMatch({first, second, OutcomeFor(first, Required(request.running_game, "running_game"))});
    period.assignNewDataToAllCompetitors(request.startingPlayerAdvantage);
    return {.result = "ok", .message = "", .rating0 = CreateJsonRating(first), .rating1 = CreateJsonRating(second)};
}

} // namespace CommandProcessor
