#pragma once

namespace Glicko {

class GlickoCompetitor;

/// One game between two competitors, who must outlive it.
class GlickoMatch {
public:
    enum class GlickoMatchOutcome { UNDEFINED, WIN, LOSS, DRAW };

    /// `firstPlayer` moved first, and `outcome` is seen from that side.
    GlickoMatch(GlickoCompetitor& firstPlayer, GlickoCompetitor& secondPlayer, GlickoMatchOutcome outcome)
        : firstPlayer(&firstPlayer), secondPlayer(&secondPlayer), outcome(outcome) {}

    static GlickoMatchOutcome getOpposite(GlickoMatchOutcome outcome);
    /// 1 for a win, 0.5 for a draw, else 0.
    static double getValue(GlickoMatchOutcome outcome);

    GlickoCompetitor& getFirstPlayer() const { return *firstPlayer; }
    GlickoCompetitor& getSecondPlayer() const { return *secondPlayer; }
    bool hadPlayerWhite(const GlickoCompetitor& player) const { return &player == firstPlayer; }

    /// Players are told apart by id. Null for someone who does not play here.
    GlickoCompetitor* getOpponent(const GlickoCompetitor& player) const;
    /// The outcome from this competitor's side; `UNDEFINED` for someone who does not play here.
    GlickoMatchOutcome getOutcome(const GlickoCompetitor& competitor) const;

    /// Enters the match into both players' profiles.
    void Register() const;

private:
    GlickoCompetitor* firstPlayer;
    GlickoCompetitor* secondPlayer;
    GlickoMatchOutcome outcome;
};

} // namespace Glicko
