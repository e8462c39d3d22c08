#pragma once

#include "server/rating/GlickoMatch.h"

#include <vector>

namespace Glicko {

/// One rating period: matches whose competitors are all rated together. A set is used once.
class GlickoMatchSet {
public:
    void addMatch(const GlickoMatch& match);

    /// Everyone who plays in the set, each once, in order of first appearance.
    std::vector<GlickoCompetitor*> getCompetitors() const;

    /// Rates everyone from the values before the period, then empties their profiles.
    void assignNewDataToAllCompetitors(double whitePlayerAdvantage);

private:
    std::vector<GlickoMatch> matches;
};

} // namespace Glicko
