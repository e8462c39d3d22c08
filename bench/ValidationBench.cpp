/*
 * Times the check of one submitted turn through the same entry point that creates the match and
 * picks the turn. Submission chains these requests: "create" yields the state, "ai" yields a turn
 * and the state after it, and "is_valid_turn" packs all three.
 */
#include "Allocations.h"
#include "engine/core/Log.h"
#include "rules/SOFields.h"
#include "server/validation/CommandProcessor.h"

#include <benchmark/benchmark.h>

using Tovaro::JsonRequest;
using Tovaro::JsonResult;

namespace {

JsonResult Process(const JsonRequest& request) {
    // Loaded on the first call, which Submission makes before the timing starts, so reading the
    // fields is neither timed nor counted.
    static const std::vector<CommandProcessor::Field> fields{SOFields::Load().Default};
    return CommandProcessor::Process(request, {}, fields);
}

/// The opening turn of a match.
JsonRequest Submission() {
    const JsonResult created = Process({.cmd = "create", .player_id = "creator"});
    const Tovaro::JsonRunningGame match{.state = *created.state, .activePlayerId = "creator"};
    const JsonResult picked = Process({.cmd = "ai", .running_game = match, .config = "Sprinter"});
    return {.cmd = "is_valid_turn",
            .req_turn = *picked.turn,
            .req_state = *picked.state,
            .running_game = match,
            .player_id = "creator"};
}

/// What the service does on its main thread for one request.
void TurnCheck(benchmark::State& state) {
    const JsonRequest request = Submission();
    // The log lines are formatted only while somebody listens.
    const Engine::Connection hook = Engine::Log::Listen([](const Engine::LogEntry&) {});
    const Allocations allocations;
    for (auto _ : state) {
        if (!Process(request).state) {
            state.SkipWithError("the turn was refused");
        }
    }
    // Report and not ExpectNone: allocations are allowed on this path, and their number is just
    // shown.
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TurnCheck)->Unit(benchmark::kMicrosecond);

} // namespace
