/*
 * Runs bot matches as routines and tallies how they end. Each Update either starts at most one
 * match or, once nothing runs and no more may start, logs the tally a single time. A match takes
 * one step per frame, and its routine moves the counters that Update reads.
 */
#include "server/validation/AiArena.h"

#include "backend/TextForms.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "server/validation/detail/ArenaMatch.h"

#include <algorithm>

namespace Log = Engine::Log;
using VornCore::Gameplay;
using VornCore::Turn;

std::optional<Turn> AiArena::PickTurn(std::string_view style, const Gameplay& gameplay) {
    const auto type = std::ranges::find(Styles, style, TextForms::Name<VornCore::AIType>);
    return type == Styles.end() ? std::nullopt : VornCore::VornAi::PickBestTurn(gameplay, *type);
}

std::optional<Turn> AiArena::PlayExtraTurn(std::string_view style, Gameplay& gameplay, int seat) {
    // The bots pick only for the active player, and only normal moves.
    const auto waiting = std::exchange(gameplay.State.activePlayer, gameplay.State.players.at(seat));
    std::optional<Turn> turn = PickTurn(style, gameplay);
    // The seat is active only for the pick; the real active player is back before the turn is
    // applied.
    gameplay.State.activePlayer = waiting;
    if (turn) {
        turn->isExtra = true;
        gameplay.ApplyTurn(*turn, false);
    }
    return turn;
}

void AiArena::Update() {
    // With gamesToPlay 10 and concurrentGames 2, nine finished and one running still let another
    // start, so 11 can end.
    if (gamesFinished < gamesToPlay && gamesRunning < concurrentGames) {
        StartRoutine(PlayGame());
    } else if (gamesRunning == 0 && !ArenaIsClosed) {
        Close();
    }
}

Engine::Routine AiArena::PlayGame() {
    const int number = Engine::Random::Range(100000, 999999);
    ++gamesRunning;
    Log::Info("### NEW GAME {} ###", number);
    try {
        ArenaMatch match(number, Fields, RepeatsForDraw);
        while (match.Step()) {
            co_yield Engine::NextFrame{};
        }
        if (match.Result()) {
            Count(*match.Result());
        }
    } catch (...) {
        Log::Exception(Engine::Failure::Current());
    }
    // Reached after a failure too, since the catch above swallows it; otherwise the match would
    // count as running forever and the tally would never be logged.
    --gamesRunning;
    ++gamesFinished;
}

void AiArena::Count(const std::string& result) {
    const auto known = std::ranges::find(Results, result, &std::pair<std::string, int>::first);
    if (known == Results.end()) {
        Results.emplace_back(result, 1);
    } else {
        ++known->second;
    }
}

void AiArena::Close() {
    Log::Info("########## RESULTS ##########");
    for (const auto& [result, count] : Results) {
        Log::Info("{}: {}", result, count);
    }
    ArenaIsClosed = true;
}
