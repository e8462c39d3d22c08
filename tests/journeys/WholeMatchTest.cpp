#include "journeys/Journey.h"
#include "playfield/GameLoop.h"
#include "rules/Gameplay.h"
#include "rules/VornAi.h"
#include "support/BoardPointer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

/// A new player's match against a bot, turn after turn through the lobby and the board, until it has a result.
class WholeMatch : public Journey {
protected:
    WholeMatch() : Journey({}, Where::LocalBackend) {}

    /// Drags the move that the most thorough bot would make for the player, and taps "confirm".
    void PlayAGoodTurn() {
        ASSERT_TRUE(WaitUntil([] { return GameLoop::Instance() && !GameLoop::Instance()->uncommittedTurn; }));
        Frames(60, 0.1);
        VornCore::Gameplay gameplay;
        gameplay.State = GameLoop::Instance()->GetGameState();
        const auto turn = VornCore::VornAi::PickBestTurn(gameplay, VornCore::AIType::AgDefSprinter);
        ASSERT_TRUE(turn) << "no legal move";
        BoardPointer::Drag(turn->pos, turn->pos + turn->dir, [this] { Frame(); });
        Settle();
        ASSERT_TRUE(GameLoop::Instance()->uncommittedTurn) << "the drag moved nothing";
        Tap("confirm");
    }
};

} // namespace

TEST_F(WholeMatch, AgainstABotFromTheFirstTurnToTheResult) {
    SignUp("Mira");
    ASSERT_TRUE(WaitForTheFirstMatches());
    const std::vector<GameList::Entry> first = Matches();
    Tap("Start Another Game");
    // A request that waits for its opponent has a row of its own, under an id of the moment, until it has its match.
    std::string botMatch;
    ASSERT_TRUE(WaitOnTheLobby([&] {
        for (const GameList::Entry& match : Matches()) {
            if (!match.IsWaitingMatchmakingRequest &&
                std::ranges::none_of(first, [&](const GameList::Entry& old) { return old.Id == match.Id; })) {
                botMatch = match.Id;
                return true;
            }
        }
        return false;
    }));
    ASSERT_FALSE(botMatch.empty());

    // Two players who both play well may repeat a position for ever: after enough turns the player gives up.
    constexpr int MostTurns = 60;
    int turns = 0;
    for (bool isOver = false; !isOver; ++turns) {
        isOver = WaitForMyTurn(botMatch, true).IsFinished;
        TapMatch(botMatch);
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        // The opponent's turn is replayed first, and a result comes once it has been.
        ASSERT_TRUE(WaitUntil([] {
            const Engine::Ref<GameLoop> loop = GameLoop::Instance();
            return loop && !loop->isReplayActive && !loop->IsAnyPieceAnimationRunning();
        }));
        Settle();
        // The board may be built anew while the match goes on: it is looked up each time.
        const auto hasEnded = [] {
            const Engine::Ref<GameLoop> loop = GameLoop::Instance();
            return loop && (loop->isWinner || loop->isLooser);
        };
        isOver = isOver || hasEnded();
        if (turns == 0) {
            Snap("first-turn");
        }
        if (!isOver && turns == MostTurns) {
            Tap("icon-menu");
            ASSERT_TRUE(WaitForScreen("Menu"));
            Tap("give up");
            Tap("give up");
            // The menu asks after notifications, which the backend inside the game does not have.
            log.Take(Engine::LogType::Exception);
            // The result waits on the lobby to be seen, as one that the bot won would.
        } else if (!isOver) {
            PlayAGoodTurn();
            ASSERT_TRUE(WaitUntil([] { return !IsBusy(); })) << "the turn was not sent";
            Settle();
            isOver = hasEnded() || FindButton("no, for fun");
        }
        if (isOver) {
            Settle();
            Snap("result");
            // The first finished match asks whether to play ranked.
            if (FindButton("no, for fun")) {
                Tap("no, for fun");
                Snap("result-for-fun");
            }
        }
        ReturnToLobby();
    }
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<GameList::Entry> row = MatchWithId(botMatch);
        return row && (row->IsWinner || row->IsLooser);
    })) << "the lobby shows the match's result once it was seen";
    EXPECT_FALSE(IsBusy());
    Snap("lobby");
}
