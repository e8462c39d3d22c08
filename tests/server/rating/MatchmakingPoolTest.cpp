/*
 * Checks which of the waiting requests a pool pairs up, given a table of scores. A test fills the
 * pool with Wait, then calls Match, which looks up each pair's score by the two names joined and
 * returns the pairs as text in the pool's order.
 */
#include "server/rating/MatchmakingPool.h"

#include <gmock/gmock.h>

#include <map>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Named by a letter for its player, and whatever else tells it from that player's other requests.
struct Request : MatchmakingPlayerEntryBase {
    std::string Name;

    Request(const char* name) : Name(name) {}
    std::string player_id() const override { return Name.substr(0, 1); }
    std::string ToString() const { return Name; }
};

class Matchmaking : public testing::Test {
protected:
    void Wait(std::vector<Request> waiting) {
        requests = std::move(waiting);
        pool.AddEntries(requests);
    }

    /// A pair that is not listed scores 0.
    std::vector<std::string> Match(std::map<std::string, float> scores, float threshold) {
        // The key depends on the order of the two, so a table must name the earlier request first,
        // as in "AB".
        const auto score = [&](const Request& a, const Request& b, int) { return scores[a.Name + b.Name]; };
        std::vector<std::string> pairs;
        for (const auto& pair : pool.Match(score, 0, threshold)) {
            pairs.push_back(pair.ToString());
        }
        return pairs;
    }

    std::vector<Request> requests;
    MatchmakingPool<Request> pool;
};

} // namespace

TEST_F(Matchmaking, TakesTheBestPairsFirstAndEachRequestOnce) {
    Wait({"A", "B", "C", "D", "E"});

    // B and C go first at 0.9, which rules out AB and CD although both score 0.8. A and E are
    // still free at 0.6, and D is left over.
    EXPECT_THAT(Match({{"AB", 0.8f}, {"AE", 0.6f}, {"BC", 0.9f}, {"CD", 0.8f}}, 0.5f),
                ElementsAre("[B vs C score 0.9]", "[A vs E score 0.6]"));
    EXPECT_FALSE(pool.IsEntryStillAvailable(requests[2]));
    EXPECT_TRUE(pool.IsEntryStillAvailable(requests[3]));
}

TEST_F(Matchmaking, TheThresholdItselfIsGoodEnough) {
    Wait({"A", "B", "C", "D"});

    EXPECT_THAT(Match({{"AB", 0.4499f}, {"CD", 0.45f}}, 0.45f), ElementsAre("[C vs D score 0.45]"));
}

TEST_F(Matchmaking, NobodyMeetsThemselvesOrARequestThatLeft) {
    Wait({"A1", "B", "A2"});
    pool.RemoveEntry(requests[1]);
    // With a threshold of 0 even an unlisted pair would do, so an empty result shows that A1 and
    // A2 were refused as one player and that B is gone.
    EXPECT_THAT(Match({}, 0), IsEmpty());

    pool.ClearEntries();
    EXPECT_FALSE(pool.IsEntryStillAvailable(requests[2]));
    EXPECT_THAT(Match({}, 0), IsEmpty());
}
