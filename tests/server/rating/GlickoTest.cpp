/*
 * Rates small hand-made periods and compares the results with known figures. A test builds
 * competitors, puts matches between them into a GlickoMatchSet and has it assign new data, which
 * changes the caller's own competitors, so the results are read from those same objects. The
 * default deviation floor is shared by all competitors: the first test lowers it and must put it
 * back for the tests after it.
 */
#include "engine/core/Errors.h"
#include "server/rating/GlickoCalculator.h"
#include "server/rating/GlickoCompetitor.h"
#include "server/rating/GlickoMatchSet.h"

#include <gmock/gmock.h>

#include <limits>

using namespace Glicko;
using enum GlickoMatch::GlickoMatchOutcome;
using testing::ElementsAre;
using testing::ThrowsMessage;

namespace {

// Rates a period that holds this one match; both competitors come back changed.
void RateAlone(const GlickoMatch& match, double whitePlayerAdvantage = 0) {
    GlickoMatchSet period;
    period.addMatch(match);
    period.assignNewDataToAllCompetitors(whitePlayerAdvantage);
}

} // namespace

// The outcome belongs to the competitor named first, so the three matches give `player` one win,
// over `a`, and two losses. Naming him on either side must make no difference.
TEST(Glicko, AgreesWithGlickmansPublishedExample) {
    // The example has no floor, and one of its deviations is 30.
    GlickoCompetitor::setDefaultRDMin(0);
    GlickoCompetitor player("player", 1500, 200, 0);
    GlickoCompetitor a("a", 1400, 30, 0);
    GlickoCompetitor b("b", 1550, 100, 0);
    GlickoCompetitor c("c", 1700, 300, 0);
    GlickoMatchSet period;
    period.addMatch({a, player, LOSS});
    period.addMatch({player, b, LOSS});
    period.addMatch({c, player, WIN});

    // Competitors are listed once, in the order in which the matches first name them.
    EXPECT_THAT(period.getCompetitors(), ElementsAre(&a, &player, &b, &c));
    EXPECT_NEAR(GlickoCalculator::g(300), 0.7242, 5e-5);
    EXPECT_NEAR(GlickoCalculator::E(1500, 1400, 30, false, 0), 0.639, 5e-4);
    period.assignNewDataToAllCompetitors(0);

    EXPECT_EQ(player.getRating(), 1464);
    EXPECT_NEAR(player.getRatingDeviation(), 151.4, 0.05);
    GlickoCompetitor::setDefaultRDMin(50);
}

TEST(Glicko, AFirstMoveTermRaisesWhatTheFirstMoverWins) {
    struct Case {
        double Advantage;
        int Winner;
        int Loser;
        double Deviation;
    };
    // Without an advantage equal players move 162 points apart from 1500 each way; with 50 it is
    // 178.
    for (const Case& expected : {Case{0, 1662, 1338, 290.2305}, Case{50, 1678, 1322, 290.6491}}) {
        GlickoCompetitor first("first", 1500, 350, 0);
        GlickoCompetitor second("second", 1500, 350, 0);

        RateAlone({first, second, WIN}, expected.Advantage);

        EXPECT_EQ(first.getRating(), expected.Winner);
        EXPECT_EQ(second.getRating(), expected.Loser);
        EXPECT_NEAR(first.getRatingDeviation(), expected.Deviation, 5e-5);
        EXPECT_NEAR(second.getRatingDeviation(), expected.Deviation, 5e-5);
    }
}

TEST(Glicko, ADrawMovesUnequalPlayersTogetherAndTheFloorHolds) {
    GlickoCompetitor strong("strong", 1700, 60, 0);
    GlickoCompetitor weak("weak", 1500, 40, 0);

    RateAlone({strong, weak, DRAW});

    // The draw costs the stronger player 5 points and gives the weaker one 4. The weaker one's
    // deviation goes in at 40, below the floor, and comes out at 50.
    EXPECT_EQ(strong.getRating(), 1695);
    EXPECT_EQ(weak.getRating(), 1504);
    EXPECT_EQ(weak.getRatingDeviation(), 50);
}

TEST(Glicko, NothingOfOnePeriodReachesTheNext) {
    GlickoCompetitor first("first", 1500, 350, 0);
    GlickoCompetitor second("second", 1500, 350, 0);
    RateAlone({first, second, WIN});
    const double deviation = first.getRatingDeviation();

    // Calculating again without new matches must return the rating already held; a match left over
    // from the period would move it.
    EXPECT_EQ(GlickoCalculator::getNewRating(first, 0), 1662);
    EXPECT_DOUBLE_EQ(GlickoCalculator::getNewRatingDeviation(first, 0), deviation);

    RateAlone({second, first, WIN});
    EXPECT_EQ(first.getRating(), 1433);
}

TEST(Glicko, AbsenceGrowsTheDeviationUpToThatOfANewcomer) {
    // 250 is the square root of 240² + 4 × 35². After 1000 periods the same sum would pass 1100,
    // so the cap of 350 applies.
    EXPECT_DOUBLE_EQ(GlickoCompetitor("away", 1500, 240, 4, 0).getRatingDeviation(), 250);
    EXPECT_EQ(GlickoCompetitor("long gone", 1500, 240, 1000, 0).getRatingDeviation(), 350);
}

TEST(Glicko, RefusesWhatItCannotRate) {
    // The ratings lie 2147483652 apart, more than a 32-bit int holds.
    const GlickoCompetitor opponent("opponent", std::numeric_limits<int>::max(), 50, 0);
    const auto rate = [&](double deviation, const std::vector<double>& outcomes) {
        return GlickoCalculator::getNewRating(-5, deviation, std::vector{&opponent}, outcomes, {false}, 0);
    };

    // One opponent but no outcome: the lists must be of equal length.
    EXPECT_THAT([&] { rate(50, {}); },
                ThrowsMessage<Engine::ArgumentError>("Invalid opponent data passed to Glicko calculator."));
    EXPECT_THAT([&] { rate(50, {0.25}); },
                ThrowsMessage<Engine::ArgumentError>("Invalid outcome data passed to Glicko calculator."));
    EXPECT_THROW(rate(1e30, {1}), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(rate(std::numeric_limits<double>::quiet_NaN(), {1}), Engine::ArgumentOutOfRangeError);
}
