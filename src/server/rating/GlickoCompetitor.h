#pragma once

#include <string>
#include <vector>

namespace Glicko {

class GlickoMatch;

/// A rated player. Matches and other players' profiles point at it, so it is neither copied nor moved.
class GlickoCompetitor {
public:
    /// The matches of the current rating period, as three parallel lists in the order they were registered.
    class MatchProfile {
    public:
        explicit MatchProfile(const GlickoCompetitor& owner) : glickoCompetitor(owner) {}

        /// A match that the competitor does not play in is an `ArgumentError`.
        void registerMatch(const GlickoMatch& match);
        void clear();

        const std::vector<const GlickoCompetitor*>& getOpponents() const { return opponents; }
        /// 1 for a win, 0.5 for a draw, 0 for a loss.
        const std::vector<double>& getOutcomes() const { return outcomes; }
        /// Whether the opponent moved first.
        const std::vector<bool>& getOpponentHadWhites() const { return opponentHadWhites; }

    private:
        const GlickoCompetitor& glickoCompetitor;
        std::vector<const GlickoCompetitor*> opponents;
        std::vector<double> outcomes;
        std::vector<bool> opponentHadWhites;
    };

    GlickoCompetitor(std::string id, int rating, double oldRatingDeviation, int matchesActive);

    /// A player who returns after some rating periods: the deviation has grown to √(RD² + c² t), at most 350.
    GlickoCompetitor(std::string id, int rating, double oldRatingDeviation, double timeSinceLastParticipation,
                     int matchesActive);

    GlickoCompetitor(const GlickoCompetitor&) = delete;
    GlickoCompetitor& operator=(const GlickoCompetitor&) = delete;

    /// The growth of the deviation per period of absence, for the whole process; 35 until set.
    static void setDefaultC(double value);
    /// The floor of every deviation, for the whole process; 50 until set.
    static void setDefaultRDMin(double value);

    const std::string& getID() const { return id; }

    int getRating() const { return rating; }
    void setRating(int value) { rating = value; }

    /// Never below the floor, whatever was stored.
    double getRatingDeviation() const;
    void setRatingDeviation(double value) { ratingDeviation = value; }

    /// The player's running matches. Carried for matchmaking; no formula reads it.
    int getMatchesActive() const { return matches_active; }
    void setMatchesActive(int value) { matches_active = value; }

    MatchProfile& getProfile() { return profile; }
    const MatchProfile& getProfile() const { return profile; }

private:
    std::string id;
    int rating;
    double ratingDeviation;
    MatchProfile profile{*this};
    int matches_active;
};

} // namespace Glicko
