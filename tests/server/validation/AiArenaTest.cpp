/*
 * Plays matches between bots in an `AiArena` frame by frame, and checks the tally of results, the
 * log and the ways a match can end without a winner. `Open` makes an arena that can draw just the
 * map it is given, and the engine's frames then carry the matches forward. Afterwards the tests
 * read `Results` and take the log by kind. The last test calls the choice of an extra turn
 * directly, with no arena.
 */
#include "server/validation/AiArena.h"

#include "Boards.h"
#include "engine/core/Random.h"
#include "support/EngineTest.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

using Engine::LogType;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Pair;
using testing::StartsWith;

namespace {

constexpr const char* Heading = "########## RESULTS ##########";

class AiArenaTest : public EngineTest {
protected:
    // A fixed seed makes the engine's random draws repeat, so counts such as the number of wins do
    // not vary from run to run.
    AiArenaTest() { Engine::Random::Seed(1); }

    /// An arena in which only this map can be drawn.
    static Engine::Ref<AiArena> Open(const std::string& map, int gamesToPlay, int concurrentGames = 1) {
        const auto arena = Spawn<AiArena>();
        // Two maps are listed and the second alone is active. The first holds no readable board,
        // so drawing a resting map would not go unnoticed.
        arena->Fields = {.Fields = {{"resting", "unreadable\n."}, {"map", map}}, .IsActive = {false, true}};
        arena->gamesToPlay = gamesToPlay;
        arena->concurrentGames = concurrentGames;
        return arena;
    }

    void PlayOut(const Engine::Ref<AiArena>& arena) {
        // The limit keeps an arena that does not close from hanging the test; the assertion after
        // the loop then fails.
        for (int frame = 0; frame < 10'000 && !arena->ArenaIsClosed; ++frame) {
            Frame();
            ASSERT_LE(arena->gamesRunning, arena->concurrentGames);
        }
        ASSERT_TRUE(arena->ArenaIsClosed);
    }
};

} // namespace

TEST_F(AiArenaTest, BotsWinMatchesOnEveryMap) {
    for (const MapText& map : SOFields::Load().Fields) {
        const auto arena = Open(map.text, 20, 4);
        PlayOut(arena);

        int wins = 0;
        int tallied = 0;
        // A result that does not begin with "Winner: ", such as a draw, adds to the total but not
        // to the wins. The total must match `gamesFinished`, so that no finished match is missing
        // from the tally.
        for (const auto& [result, count] : arena->Results) {
            wins += result.starts_with("Winner: ") ? count : 0;
            tallied += count;
        }
        EXPECT_EQ(tallied, arena->gamesFinished) << map.name;
        EXPECT_GE(wins, 10) << map.name;
        RecordProperty(map.name, fmt::format("{} won of {}", wins, tallied));
    }
}

TEST_F(AiArenaTest, TheTallyNamesTheStylesAndIsLoggedOnce) {
    const auto arena = Open(Boards::NearlyWon, 1);
    Frames(10);

    const auto lines = log.Take(LogType::Log);
    // `ElementsAre` allows no line beyond these five, so a tally logged again during the ten
    // frames would fail.
    ASSERT_THAT(lines, ElementsAre(MatchesRegex("### NEW GAME [0-9]{6} ###"),
                                   MatchesRegex("[0-9]{6}: turn .* active player Player0"),
                                   MatchesRegex("[0-9]{6}: winner .*Id=0.* reason Goal"), Heading,
                                   MatchesRegex("Winner: [A-Za-z]*Sprinter Loser: [A-Za-z]*Sprinter: 1")));
    const std::string& result = arena->Results.at(0).first;
    // "Winner: " is 8 characters long, so the name starts at 8. With a nine-letter name " Loser"
    // is found at 17, and 17 - 8 gives the length 9.
    const std::string winner = result.substr(8, result.find(" Loser") - 8);
    EXPECT_THAT(lines[2], HasSubstr("Name=" + winner));
}

TEST_F(AiArenaTest, AMatchIsDrawnAtThePositionsFourthOccurrence) {
    // Each side can only step one piece to and fro, so the position recurs every four turns.
    const auto arena = Open("9999999\n"
                            "9109193\n"
                            "9999999\n"
                            "9209294\n"
                            "9999999",
                            1);
    arena->RepeatsForDraw = 2;
    PlayOut(arena);

    EXPECT_THAT(arena->Results, ElementsAre(Pair(StartsWith("Draw between "), 1)));
    // The opening position comes back after 4, 8 and 12 turns, so its fourth occurrence falls on
    // the twelfth.
    EXPECT_THAT(log.Take(LogType::Log), Contains(MatchesRegex("[0-9]+: turn .*")).Times(12));
}

TEST_F(AiArenaTest, TheTallyComesAlsoWhenNoMatchHasAResult) {
    // With no matches to play, the heading is logged with no results under it.
    Open(Boards::Open, 0);
    Frame();
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre(Heading));

    // No turn can be found on this board. Both matches log that once and leave no result, yet the
    // arena must still close.
    const auto stuck = Open(Boards::WalledIn, 2);
    PlayOut(stuck);
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre("NULL TURN", "NULL TURN"));
    EXPECT_THAT(stuck->Results, IsEmpty());

    const auto mapless = Open(Boards::Open, 2);
    // With neither map active there is nothing to draw, so each of the two matches ends in a
    // logged exception, and the arena closes all the same.
    mapless->Fields.IsActive = {false, false};
    PlayOut(mapless);
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("no active fields", "no active fields"));
}

TEST(AiArena, AnExtraTurnThatLosesAnOwnPieceEarnsItselfBack) {
    VornCore::Gameplay gameplay;
    gameplay.State = Boards::Seated(Boards::OneWayOut);
    gameplay.State.activePlayer = gameplay.State.players[1];
    // The one extra move belongs to seat 0, while seat 1 is the active player.
    gameplay.State.extraMoves = {1, 0};

    EXPECT_TRUE(AiArena::PlayExtraTurn("Sprinter", gameplay, 0).value().isExtra);
    // `isExtra` shows that the turn was played, so an unchanged count means one move was spent and
    // one earned back: 1 - 1 + 1 = 1.
    EXPECT_THAT(*gameplay.State.extraMoves, ElementsAre(1, 0));
    EXPECT_EQ(gameplay.State.activePlayer->Id, "b");
}
