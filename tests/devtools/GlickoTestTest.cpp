/*
 * Checks the simulator's matchmaking from the bottom up: the linear mapping, the score of a pair,
 * then whole rounds that turn waiting requests into matches. The fixture adds competitors to the
 * simulator itself, and requests refer to them. A round removes the requests it matches and
 * records the rating differences and waiting times, which the tests read back.
 */
#include "devtools/GlickoTest.h"

#include "engine/core/Errors.h"
#include "support/EngineTest.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

using Glicko::GlickoCompetitor;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

constexpr int Hour = 3600;
/// Midday, so that an hour either way stays on the same day.
constexpr int Noon = 19'000 * 86400 + 12 * Hour;

class GlickoTestTest : public EngineTest {
protected:
    GlickoTestTest() : simulator(*Spawn<GlickoTest>()) {}

    // Adds a competitor with a deviation of 100, named after its place: p0, p1 and so on. The list
    // holds pointers, so the returned reference stays valid when later calls make the list grow.
    GlickoCompetitor& Player(int rating, int matchesActive = 0) {
        auto& player = *simulator.players.emplace_back(std::make_unique<GlickoCompetitor>(
            fmt::format("p{}", simulator.players.size()), rating, 100.0, matchesActive));
        return player;
    }

    GlickoTest& simulator;
};

} // namespace

TEST_F(GlickoTestTest, MapBlendsLinearlyAndClampsInEitherDirection) {
    // The arguments are the value, the input range and the output range. The input range may run
    // downwards: 100 between 400 and 0 has covered 300 of 400, hence 0.75 below.
    EXPECT_FLOAT_EQ(GlickoTest::Map(100, 0, 400, 0, 1), 0.25f);
    EXPECT_FLOAT_EQ(GlickoTest::Map(500, 0, 400, 0, 1), 1);
    EXPECT_FLOAT_EQ(GlickoTest::Map(100, 400, 0, 0, 1), 0.75f);
    EXPECT_FLOAT_EQ(GlickoTest::Map(400, 400, 0, 0, 1), 0);
    EXPECT_FLOAT_EQ(GlickoTest::Map(-5, 400, 0, 0, 1), 1);
    // An input range of no width gives the start of the output range, whatever the value.
    EXPECT_FLOAT_EQ(GlickoTest::Map(7, 3, 3, 0.2f, 1), 0.2f);
}

TEST_F(GlickoTestTest, PairScoresWeighRatingTimeOfDayWaitingAndRunningMatches) {
    // Scores are sixteenths: up to 5 for close ratings, 1 for the time of day, 2 for few running
    // matches and 4 for each player's wait. Ratings reach zero at 400 points apart, the time of
    // day at three hours, running matches at ten each, and a wait counts in full at twelve hours.
    // So 200 points apart gives 2.5 + 1 + 2 = 5.5 sixteenths.
    const struct {
        std::string_view Case;
        int RatingB;
        /// When b asked, from a's request at noon.
        int OffsetB;
        /// Since a's request.
        int Waited;
        int MatchesActive;
        float Score;
    } cases[] = {
        {"alike, both just arrived", 1500, 0, 0, 0, 8 / 16.0f},
        {"alike, both waited 12 hours", 1500, 0, 12 * Hour, 0, 1},
        {"200 points apart", 1700, 0, 0, 0, 5.5f / 16},
        {"400 points apart", 1100, 0, 0, 0, 3 / 16.0f},
        {"the same hour, minutes apart", 1500, 59 * 60, 59 * 60, 0, 8.0f / 16 + 4 * (59 / 720.0f + 0) / 16},
        {"ninety minutes apart, at whole hours one", 1500, 90 * 60, 90 * 60, 0,
         (7.0f + 2 / 3.0f) / 16 + 4 * 1.5f / 12 / 16},
        {"three hours apart", 1500, 3 * Hour, 3 * Hour, 0, 7.0f / 16 + 4 * 0.25f / 16},
        {"five running matches each", 1500, 0, 0, 5, 7 / 16.0f},
        {"ten running matches each", 1500, 0, 0, 10, 6 / 16.0f},
    };
    for (const auto& [name, ratingB, offsetB, waited, matchesActive, score] : cases) {
        GlickoCompetitor& a = Player(1500, matchesActive);
        GlickoCompetitor& b = Player(ratingB, matchesActive);
        const GlickoTest::MatchmakingPlayerEntry first(a, Noon, 0);
        const GlickoTest::MatchmakingPlayerEntry second(b, Noon + offsetB, 0);
        EXPECT_NEAR(simulator.matchmakingScoreFun(first, second, Noon + waited), score, 1e-6) << name;
        // Swapping the two must not change the score.
        EXPECT_NEAR(simulator.matchmakingScoreFun(second, first, Noon + waited), score, 1e-6) << name;
        RecordProperty(std::string(name), fmt::format("{:.4f}", score));
    }
}

TEST_F(GlickoTestTest, TimeOfDayIsTakenAtWholeHoursAndDoesNotWrapAtMidnight) {
    const GlickoTest::MatchmakingPlayerEntry late(Player(1500), Noon + 11 * Hour + 59 * 60, 0);
    const GlickoTest::MatchmakingPlayerEntry early(Player(1500), Noon + 13 * Hour, 0);
    // Noon plus 11:59 is 23:59, which counts as 23:00. Noon plus 13 hours is one o'clock the next
    // day, so the minutes start again from midnight. When the second player asks, the first has
    // waited 61 minutes.
    EXPECT_EQ(late.request_minutes_per_day(), 23 * 60);
    EXPECT_EQ(early.request_minutes_per_day(), 60);
    // Two hours apart on the clock, but 22 hours apart to the score: that term gives nothing.
    EXPECT_NEAR(simulator.matchmakingScoreFun(late, early, early.request_timestamp),
                (5 + 0 + 4 * (61 / 720.0f) + 2) / 16, 1e-6);
}

TEST_F(GlickoTestTest, AcceptsPairsAboveTheThresholdUnlessThePoolOverflows) {
    simulator.MatchMakingTimeoutInMin = 30;
    simulator.MinutesPerStep = 10;
    simulator.IgnoreLowMatchMakingThreshold = 0;

    // Fewer pairs than the cap: alike players meet, players 400 apart do not.
    simulator.MatchMakingThreshold = 0.45f;
    // The two at 1500 score 8/16 = 0.5 and pass 0.45. A pair at 1500 and 1400 gets 3.75 + 1 + 2 =
    // 6.75 sixteenths, about 0.42, and stays out.
    for (const int rating : {1500, 1500, 1000, 1400}) {
        simulator.requests.emplace_back(Player(rating), Noon, 0);
    }
    simulator.MatchmakingRound(0, Noon);
    EXPECT_EQ(simulator.allRatingDifferences.Count(), 1);
    EXPECT_EQ(simulator.allRatingDifferences.Last(), 0);
    EXPECT_EQ(simulator.requests.size(), 2U);
    EXPECT_EQ(simulator.players[0]->getMatchesActive(), 1);
    EXPECT_EQ(simulator.players[2]->getMatchesActive(), 0);

    // 103 pairs over a cap of 100: the best three are taken, whatever the threshold says.
    simulator.requests.clear();
    simulator.PoolCap = 100;
    // No score exceeds 1, so a threshold of 2 rules out every ordinary match and leaves the
    // overflow as the sole reason for one.
    simulator.MatchMakingThreshold = 2;
    for (int i = 0; i < 206; ++i) {
        simulator.requests.emplace_back(Player(1000 + 10 * i), Noon - 10 * i, 0);
    }
    simulator.MatchmakingRound(3, Noon);
    // One difference is left from the first round. The three new matches take six requests out of
    // 206.
    EXPECT_EQ(simulator.allRatingDifferences.Count(), 1 + 3);
    EXPECT_EQ(simulator.requests.size(), 200U);
    // Waiting counts from each request to the matching, half an hour after the start.
    EXPECT_GE(simulator.allWaitingTimes.Last(), 30 * 60);
}

TEST_F(GlickoTestTest, MatchesOnlyEveryIntervalAndRefusesAnIntervalOfZero) {
    simulator.MinutesPerStep = 10;
    simulator.MatchMakingTimeoutInMin = 30;
    // Thirty minutes at ten a step is one matching in three steps, so steps 1 and 2 leave both
    // requests waiting and step 3 pairs them.
    simulator.requests.emplace_back(Player(1500), Noon, 0);
    simulator.requests.emplace_back(Player(1500), Noon, 0);
    simulator.MatchmakingRound(1, Noon);
    simulator.MatchmakingRound(2, Noon);
    EXPECT_EQ(simulator.requests.size(), 2U);
    simulator.MatchmakingRound(3, Noon);
    EXPECT_TRUE(simulator.requests.empty());

    simulator.MatchMakingTimeoutInMin = 0;
    EXPECT_THAT([&] { simulator.MatchmakingRound(0, Noon); },
                ThrowsMessage<Engine::ArgumentError>(HasSubstr("MatchMakingTimeoutInMin must be a positive")));
}
