/*
 * Loads arbitrary bytes as a playfield, ends quietly when one of two range errors refuses them,
 * and otherwise adds two players and lets the bots play.
 */
#include "engine/core/Errors.h"
#include "fuzz/ExerciseRules.h"
#include "fuzz/Fuzzer.h"
#include "rules/LoadPlayfield.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VornCore::GameState state;
    try {
        state = VornCore::LoadPlayfield("fuzzed", AsText(data, size), 1, 0);
    } catch (const Engine::IndexOutOfRangeError&) {
        return 0;
    } catch (const Engine::ArgumentOutOfRangeError&) {
        return 0;
    }
    state.TryToAddPlayer("a");
    state.TryToAddPlayer("b");
    ExerciseRules(state);
    return 0;
}
