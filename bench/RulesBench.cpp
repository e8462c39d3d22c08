/*
 * Measures the rules by random playouts, an exhaustive count of move sequences, the bot's choice
 * of a turn, and reading and writing a state as JSON. All of them start from the first map: the
 * playouts and the count from its opening, the others from positions that MidGames collects out of
 * bot matches. Seeds are fixed, and the playout and bot benchmarks fail if their loops allocate.
 */
#include "Allocations.h"
#include "kit/QxRandomHelper.h"
#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"
#include "rules/VornAi.h"

#include <rapidjson/document.h>

#include <random>

using namespace VornCore;

namespace {

GameState Opening() {
    const MapText map = SOFields::Load().Fields.front();
    GameState state = LoadPlayfield(map.name, map.text);
    state.TryToAddPlayer("7c1f0b9e-52d4-4a63-9b07-3e8a6d21c5f4");
    state.TryToAddPlayer("e94a37d2-06bc-4f18-a5c3-71d90b8e2f66");
    return state;
}

/// The positions of a few bot matches from the tenth move to the thirtieth.
std::vector<Gameplay> MidGames() {
    // Seeded before the bots play, so that a repeated run draws the same random numbers for its
    // matches.
    QxRandomHelper::Seed(1);
    std::vector<Gameplay> positions;
    for (int match = 0; match < 10; ++match) {
        Gameplay gameplay;
        gameplay.State = Opening();
        while (gameplay.History.size() < 30 && !gameplay.CalculateOutcome().isFinished) {
            // Tested before the turn is applied: histories of 10 to 29 turns are kept, and a match
            // that reaches 30 or finishes adds no more.
            if (gameplay.History.size() >= 10) {
                positions.push_back(gameplay);
            }
            gameplay.ApplyTurn(VornAi::PickBestTurn(gameplay, AIType::AgDefSprinter).value(), false);
        }
    }
    return positions;
}

void Play(GameState& state, Move move) {
    state.ApplyMove(move);
    // ListMoves is asked for the active player's moves, so the turn has to pass to the other side
    // after each move.
    state.activePlayer = state.players[GameState::GetPlayerIdx(state.GetInActivePlayerOwner())];
}

// Counts the move sequences of the given length, which must be at least 1, by depth-first search.
// The last move is not played, since the number of legal moves is already the count: a length of 4
// plays three moves and adds up the sizes of the lists after them.
std::int64_t CountSequences(const GameState& state, int length) {
    const MoveList moves = Gameplay::ListMoves(state, {}, state.activePlayer);
    if (length == 1) {
        return std::ssize(moves);
    }
    std::int64_t count = 0;
    // One scratch state for each level. Play changes it in place, so it is set from the parent
    // again before every move.
    GameState next;
    for (const Move move : moves) {
        next.SetFrom(state);
        Play(next, move);
        count += CountSequences(next, length - 1);
    }
    return count;
}

/// An item is one move: list the legal ones, apply one at random, test the outcome.
void RandomPlayout(benchmark::State& state) {
    const GameState opening = Opening();
    GameState match = opening;
    std::minstd_rand random(1);

    const Allocations allocations;
    for ([[maybe_unused]] auto iteration : state) {
        const MoveList moves = Gameplay::ListMoves(match, {}, match.activePlayer);
        Play(match, moves[random() % moves.size()]);
        if (Gameplay::CalculateOutcome(match).isFinished) {
            // The restart lies inside the counted loop, so SetFrom has to manage without
            // allocating too.
            match.SetFrom(opening);
        }
    }
    allocations.ExpectNone(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RandomPlayout);

void CountSequencesOfFourMoves(benchmark::State& state) {
    const GameState opening = Opening();
    for ([[maybe_unused]] auto iteration : state) {
        // A known total makes the timing double as a check: listing or applying moves differently
        // would most likely change it.
        if (CountSequences(opening, 4) != 38'140'675) {
            state.SkipWithError("the count is wrong");
        }
    }
}
BENCHMARK(CountSequencesOfFourMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

void MidGameAgDefSprinterPick(benchmark::State& state) {
    const std::vector<Gameplay> positions = MidGames();
    std::size_t next = 0;

    const Allocations allocations;
    for ([[maybe_unused]] auto iteration : state) {
        // Goes round the positions in order, so the time is a mean over many boards and not that
        // of a single one.
        benchmark::DoNotOptimize(VornAi::PickBestTurn(positions[next++ % positions.size()], AIType::AgDefSprinter));
    }
    allocations.ExpectNone(state);
}
BENCHMARK(MidGameAgDefSprinterPick)->Unit(benchmark::kMicrosecond);

/// The yardstick for the two below.
void StateTextParsedByRapidJson(benchmark::State& state) {
    const std::string text = GameState::ToJson(MidGames().back().State);
    for ([[maybe_unused]] auto iteration : state) {
        // Built anew each time, so the document's own memory is part of the measured cost.
        rapidjson::Document document;
        benchmark::DoNotOptimize(document.Parse(text.c_str()).HasParseError());
    }
}
BENCHMARK(StateTextParsedByRapidJson);

void StateTextRead(benchmark::State& state) {
    const std::string text = GameState::ToJson(MidGames().back().State);
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(GameState::FromJson(text));
    }
}
BENCHMARK(StateTextRead);

void StateTextWritten(benchmark::State& state) {
    const GameState match = MidGames().back().State;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(GameState::ToJson(match));
    }
}
BENCHMARK(StateTextWritten);

} // namespace
