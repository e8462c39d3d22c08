/*
 * Plays up to one turn for each of four bot types on a copy of the given state, then writes the
 * result as text and reads it back. A broken expectation ends the process through Check.
 */
#pragma once

#include "fuzz/Fuzzer.h"
#include "kit/QxRandomHelper.h"
#include "rules/VornAi.h"

#include <algorithm>

/// Lets each bot play a turn, checking that the two ways of listing moves agree and that the text stays readable.
inline void ExerciseRules(const VornCore::GameState& state) {
    using namespace VornCore;
    // A fixed seed makes the same input play out the same way each time.
    QxRandomHelper::Seed(1);
    Gameplay gameplay;
    gameplay.State = state;
    // An alias, not a copy, so the checks below see the state that the gameplay holds.
    GameState& now = gameplay.State;

    for (const AIType type :
         {AIType::AgDefSprinter, AIType::DefensiveSprinter, AIType::AgressiveSprinter, AIType::Sprinter}) {
        if (now.GetPlayerIdx(now.activePlayer) < 0) {
            now.activePlayer = now.players[0];
        }
        // The order of the moves has to match too, not just the set.
        Check(std::ranges::equal(Gameplay::ListMoves(now, {}, now.activePlayer),
                                 VornAi::EnumPossibleTurns(now, {}, now.activePlayer), {}, {}, &Turn::AsMove));
        if (const std::optional<Turn> turn = VornAi::PickBestTurn(gameplay, type)) {
            Check(gameplay.IsValidTurn(*turn));
            gameplay.ApplyTurn(*turn, false);
        }
    }
    const std::string text = GameState::ToJson(now);
    Check(GameState::ToJson(GameState::FromJson(text)) == text);
}
