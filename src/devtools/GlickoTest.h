#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "kit/QxMinMaxAvg.h"
#include "server/rating/GlickoCompetitor.h"
#include "server/rating/MatchmakingPool.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Tries out rating and matchmaking without a server. When it starts it rates a few simulated matches between two
/// players and logs the changes; then, a round a frame in simulated time, it lets the players ask for matches, pairs
/// the requests with the matchmaking pool and its own pair score, and prints how far apart in rating the accepted
/// pairs were and how long they waited.
///
/// The pair score weighs the same six terms as the local backend's matchmaking, each from 0 (worst) to 1:
///
///     ( 5 rating + 1 time of day + 4 (waited a + waited b) + 1 (running a + running b) ) / 16
///
/// with the time of day taken as the difference of the two requests' minutes since midnight, at whole hours.
class GlickoTest : public Engine::Component {
public:
    /// A request of a simulated player.
    struct MatchmakingPlayerEntry : MatchmakingPlayerEntryBase {
        MatchmakingPlayerEntry(Glicko::GlickoCompetitor& player, int request_timestamp, int matches_active)
            : player(&player), request_timestamp(request_timestamp), matches_active(matches_active) {}

        Glicko::GlickoCompetitor* player;
        /// In simulated Unix seconds.
        int request_timestamp;
        /// The player's running matches when it asked.
        int matches_active;

        std::string player_id() const override { return player->getID(); }
        int rating() const { return player->getRating(); }
        /// Minutes since midnight UTC, at the whole hour.
        int request_minutes_per_day() const;
        int time_waiting(int now) const { return now - request_timestamp; }
        /// "[player {id} rating {rating}]".
        std::string ToString() const;
    };

    float whitePlayerAdvantage = 0;
    bool IsLogging = false;
    bool ShowPlayers = false;
    bool ShowMatches = false;
    int Matches = 5;
    int MatchMakingRounds = 0;
    int MatchMakingRequestsPerRound = 0;
    float RequestChance = 0.1f;
    int MinutesPerStep = 0;
    /// Matching runs every this many simulated minutes; it must be positive.
    int MatchMakingTimeoutInMin = 0;
    float w_ratingDelta = 5;
    float max_ratingDelta = 400;
    float w_requestTimeDelta = 1;
    /// Compared with a difference in minutes, despite its name: 180 is three hours.
    float max_requestTimeDeltaSec = 180;
    float w_timeWaiting = 4;
    float max_timeWaitingSec = 43200;
    float w_matchesActive = 1;
    float max_matchesActive = 10;
    float MatchMakingThreshold = 0;
    float IgnoreLowMatchMakingThreshold = 0.45f;
    /// When a matching gives more pairs than this, the best of the surplus are accepted whatever their score.
    int PoolCap = 100;

    std::vector<std::unique_ptr<Glicko::GlickoCompetitor>> players;
    std::map<const Glicko::GlickoCompetitor*, int> wins;
    std::map<const Glicko::GlickoCompetitor*, int> games;
    QxMinMaxAvg allWaitingTimes{9999999};
    QxMinMaxAvg allRatingDifferences{9999999};
    /// The requests that wait, oldest first.
    std::list<MatchmakingPlayerEntry> requests;
    /// Once the statistics are printed.
    bool IsFinished = false;

    /// `v0` at `f0` and `v1` at `f1`, in a straight line between and clamped beyond; `v0` when both are the same.
    static float Map(float f, float f0, float f1, float v0, float v1);

    /// Higher is better, from 0 to 1.
    float matchmakingScoreFun(const MatchmakingPlayerEntry& a, const MatchmakingPlayerEntry& b, int timestampNow) const;

    /// Logs one line a player: rating, deviation, wins, matches played and running matches.
    void ShowRanking() const;

    /// Rates one match between two different players, the first moving first. The players must be listed.
    void PlayMatch(Glicko::GlickoCompetitor& first, Glicko::GlickoCompetitor& second, bool isFirstWinner);

    /// Round `round` of the matchmaking, which started at `t0`. An `ArgumentError` unless the matching's interval
    /// is positive.
    void MatchmakingRound(int round, int t0);

private:
    void Start() override;
    Engine::Routine Run();
    void CheckInterval() const;

    Glicko::GlickoCompetitor& AddPlayer(std::string id, int rating, double deviation);
    int IndexOf(const Glicko::GlickoCompetitor& player) const;
    void Match(int now);
};
