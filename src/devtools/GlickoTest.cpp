/*
 * Simulates rated matches and then matchmaking in one routine, `Run`. The first phase plays its
 * matches without a pause and changes the ratings; the second does one `MatchmakingRound` a frame,
 * which adds requests and at intervals calls `Match` to pair them and collect statistics. Both
 * phases share the competitors in `players`, so the ratings from the first feed the pair scores of
 * the second. Win counts, game counts and requests refer to competitors by address.
 */
#include "devtools/GlickoTest.h"

#include "backend/TimeUtils.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "kit/QxRandomHelper.h"
#include "server/rating/GlickoMatch.h"
#include "server/rating/GlickoMatchSet.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace Log = Engine::Log;
using Glicko::GlickoCompetitor;
using Glicko::GlickoMatch;

// Integer division drops the minutes on purpose: 93784 seconds is 26 whole hours or 1560 minutes,
// less one day of 1440, which gives 120 for a request at 02:03:04.
int GlickoTest::MatchmakingPlayerEntry::request_minutes_per_day() const {
    return request_timestamp / 3600 * 60 - request_timestamp / 86400 * 1440;
}

std::string GlickoTest::MatchmakingPlayerEntry::ToString() const {
    return fmt::format("[player {} rating {}]", player_id(), rating());
}

// `f0` may be greater than `f1`, which turns the scale round: `Map(100, 400, 0, 0, 1)` is (100 -
// 400) / (0 - 400) = 0.75. The check for equal ends avoids a division by zero.
float GlickoTest::Map(float f, float f0, float f1, float v0, float v1) {
    if (f1 - f0 == 0) {
        return v0;
    }
    const float t = std::clamp((f - f0) / (f1 - f0), 0.0f, 1.0f);
    return v0 + (v1 - v0) * t;
}

// Brings each term to 0..1 and takes the weighted mean. Ratings 1500 and 1338 differ by 162, a
// rating term of 0.595. Asked in the same hour, with no waiting and no running matches, the pair
// scores (5 * 0.595 + 1 + 0 + 2) / 16 = 0.37. Once both have waited six hours, half the maximum,
// the waiting adds 4 and the score is 0.62, so patience makes up for a poorer fit.
float GlickoTest::matchmakingScoreFun(const MatchmakingPlayerEntry& a, const MatchmakingPlayerEntry& b,
                                      int timestampNow) const {
    const auto difference = [](int x, int y) { return static_cast<float>(std::abs(x - y)); };
    const auto waited = [&](const MatchmakingPlayerEntry& entry) {
        return Map(static_cast<float>(entry.time_waiting(timestampNow)), 0, max_timeWaitingSec, 0, 1);
    };
    // The player's running matches now, not those it had when it asked.
    const auto running = [&](const MatchmakingPlayerEntry& entry) {
        return Map(static_cast<float>(entry.player->getMatchesActive()), max_matchesActive, 0, 0, 1);
    };
    const float rating = Map(difference(a.rating(), b.rating()), max_ratingDelta, 0, 0, 1);
    const float timeOfDay =
        Map(difference(a.request_minutes_per_day(), b.request_minutes_per_day()), max_requestTimeDeltaSec, 0, 0, 1);
    const float sum = w_ratingDelta * rating + w_requestTimeDelta * timeOfDay +
                      w_timeWaiting * (waited(a) + waited(b)) + w_matchesActive * (running(a) + running(b));
    // The waiting and running weights count twice because each has a term for both players.
    // Dividing by the sum keeps the result within 0..1 for other non-negative weights too, unless
    // all are 0.
    return sum / (w_ratingDelta + w_requestTimeDelta + 2 * w_timeWaiting + 2 * w_matchesActive);
}

void GlickoTest::ShowRanking() const {
    for (std::size_t i = 0; i < players.size(); ++i) {
        const GlickoCompetitor& player = *players[i];
        const auto count = [&](const std::map<const GlickoCompetitor*, int>& counts) {
            // A player without a win or a game has no entry in the map, which reads as 0.
            const auto found = counts.find(&player);
            return found == counts.end() ? 0 : found->second;
        };
        Log::Info("Player {}: R {} D {:.1f} W {} G {} O {}", i, player.getRating(), player.getRatingDeviation(),
                  count(wins), count(games), player.getMatchesActive());
    }
}

void GlickoTest::PlayMatch(GlickoCompetitor& first, GlickoCompetitor& second, bool isFirstWinner) {
    // Copied first, because the rating step changes the competitors in place and the log shows the
    // values before and after.
    const int firstRating = first.getRating();
    const double firstDeviation = first.getRatingDeviation();
    const int secondRating = second.getRating();
    const double secondDeviation = second.getRatingDeviation();
    ++wins[isFirstWinner ? &first : &second];
    ++games[&first];
    ++games[&second];

    // A set of its own for each match, so ratings move after every match, not after a batch.
    Glicko::GlickoMatchSet period;
    period.addMatch(GlickoMatch(
        first, second, isFirstWinner ? GlickoMatch::GlickoMatchOutcome::WIN : GlickoMatch::GlickoMatchOutcome::LOSS));
    period.assignNewDataToAllCompetitors(whitePlayerAdvantage);
    if (ShowMatches && IsLogging) {
        Log::Info("{} vs {} W {} | {} -> {} ( {:.0f} -> {:.0f} ) | {} -> {} ( {:.0f} -> {:.0f} )", IndexOf(first),
                  IndexOf(second), IndexOf(isFirstWinner ? first : second), firstRating, first.getRating(),
                  firstDeviation, first.getRatingDeviation(), secondRating, second.getRating(), secondDeviation,
                  second.getRatingDeviation());
    }
}

// The interval is the divisor of the remainder in `MatchmakingRound`, where 0 would be undefined.
// `Run` checks it before doing anything, and the round checks again because it can be called on
// its own.
void GlickoTest::CheckInterval() const {
    if (MatchMakingTimeoutInMin <= 0) {
        throw Engine::ArgumentError(fmt::format("MatchMakingTimeoutInMin must be a positive number of minutes, not {}",
                                                MatchMakingTimeoutInMin));
    }
}

void GlickoTest::MatchmakingRound(int round, int t0) {
    CheckInterval();
    const int stepSeconds = MinutesPerStep * 60;
    // Whole seconds, as the requests are stamped.
    const int halfStep = stepSeconds / 2;
    const int now = t0 + round * stepSeconds;
    for (int i = 0; i < MatchMakingRequestsPerRound; ++i) {
        if (QxRandomHelper::Next() <= RequestChance) {
            // Needs at least one listed player. The same player may have several requests waiting.
            GlickoCompetitor& player = *players[QxRandomHelper::Next(0, static_cast<int>(players.size()) - 1)];
            // Spreads the stamps over the half step before `now`: with 10 minute steps, up to 300
            // seconds early. No request is stamped in the future, so waiting times are not
            // negative.
            const int early = static_cast<int>(std::floor(QxRandomHelper::Next() * static_cast<float>(halfStep)));
            requests.emplace_back(player, now - early, player.getMatchesActive());
        }
    }
    if (MinutesPerStep * round % MatchMakingTimeoutInMin == 0) {
        Match(now);
    }
}

// Pairs the waiting requests and accepts those pairs that score well enough. The requests of a
// rejected pair stay in the list and gain waiting time for the next matching.
void GlickoTest::Match(int now) {
    MatchmakingPool<MatchmakingPlayerEntry> pool;
    pool.AddEntries(requests);
    const auto score = [this](const MatchmakingPlayerEntry& a, const MatchmakingPlayerEntry& b, int timestampNow) {
        return matchmakingScoreFun(a, b, timestampNow);
    };
    const std::vector<MatchmakingPair<MatchmakingPlayerEntry>> pairs =
        pool.Match(score, now, IgnoreLowMatchMakingThreshold);
    // With 103 pairs and a cap of 100 this is 3, so the first three pairs in the pool's order skip
    // the threshold. It drops with each accepted pair and has no effect from 0 down.
    int forced = std::max(0, static_cast<int>(pairs.size()) - PoolCap);
    for (const MatchmakingPair<MatchmakingPlayerEntry>& pair : pairs) {
        if (forced <= 0 && pair.score < MatchMakingThreshold) {
            continue;
        }
        const MatchmakingPlayerEntry* a = pair.entry0;
        const MatchmakingPlayerEntry* b = pair.entry1;
        // A higher count lowers the running term in this player's later scores, down to 0 at
        // `max_matchesActive`.
        a->player->setMatchesActive(a->player->getMatchesActive() + 1);
        b->player->setMatchesActive(b->player->getMatchesActive() + 1);
        const std::int64_t waited =
            (std::int64_t{now} - a->request_timestamp) + (std::int64_t{now} - b->request_timestamp);
        // Half the sum of both waits is the pair's average: 600 and 1200 seconds are recorded as
        // 900.
        allWaitingTimes.Add(static_cast<float>(waited) * 0.5f);
        allRatingDifferences.Add(static_cast<float>(std::abs(a->rating() - b->rating())));
        // Must come after the last use of `a` and `b`, which point at the list elements erased
        // here. Erasing from a `std::list` leaves the other elements in place, so the pointers in
        // later pairs remain valid.
        requests.remove_if([&](const MatchmakingPlayerEntry& entry) { return &entry == a || &entry == b; });
        --forced;
    }
}

void GlickoTest::Start() {
    StartRoutine(Run());
}

Engine::Routine GlickoTest::Run() {
    CheckInterval();
    co_yield Engine::WaitSeconds{1};
    AddPlayer("p", 1500, 350);
    AddPlayer("q", 1338, 294);
    if (ShowPlayers) {
        ShowRanking();
    }
    const int count = static_cast<int>(players.size());
    for (int i = 0; i < Matches; ++i) {
        const int first = QxRandomHelper::Next(0, count - 1);
        int second = QxRandomHelper::Next(0, count - 1);
        // Redraws until the players differ, which would never end with fewer than two in the list.
        while (second == first) {
            second = QxRandomHelper::Next(0, count - 1);
        }
        // The later in the list, the stronger: "q" wins four in five of its matches against "p".
        const std::vector<std::pair<int, int>> chances{{first, (first + 1) * (first + 1)},
                                                       {second, (second + 1) * (second + 1)}};
        const int winner = QxRandomHelper::PickWeightedRandom(chances);
        PlayMatch(*players[first], *players[second], winner == first);
    }

    // Real time is read only once; after that the simulated clock advances by one step a round,
    // however long the frames take.
    const int t0 = TimeUtils::UnixTimeNow();
    for (int round = 0; round < MatchMakingRounds; ++round) {
        co_yield Engine::NextFrame{};
        MatchmakingRound(round, t0);
    }
    if (ShowPlayers) {
        ShowRanking();
    }
    Log::Info("Ratings delta: {}", allRatingDifferences.ToString());
    Log::Info("Seconds waited: {}", allWaitingTimes.ToString());
    // Set last, since the "rating-simulator" scene ends the program on this flag.
    IsFinished = true;
}

// Each competitor has its own allocation, so its address holds when the vector grows; the maps and
// requests depend on that.
GlickoCompetitor& GlickoTest::AddPlayer(std::string id, int rating, double deviation) {
    return *players.emplace_back(std::make_unique<GlickoCompetitor>(std::move(id), rating, deviation, 0));
}

// A player that is not listed gives the size of the list.
int GlickoTest::IndexOf(const GlickoCompetitor& player) const {
    const auto found = std::ranges::find(players, &player, &std::unique_ptr<GlickoCompetitor>::get);
    return static_cast<int>(found - players.begin());
}
