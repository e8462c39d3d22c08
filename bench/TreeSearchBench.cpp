/*
 * Plays successive moves with the tree search agent, each search starting from the position the
 * last one chose, and reports the time for a move, the playout moves per second and the growth in
 * resident memory.
 */
#include "ai/VornAiState.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <thread>

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // Skips the six characters of the label. The conversion passes over the blanks before
            // the number and stops at the unit after it.
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

/// An iteration is one move of the plain search with its default settings, from the first map onwards; an item is
/// one playout move.
void TreeSearch(benchmark::State& state) {
    const MapText map = SOFields::Load().Fields.front();
    const std::vector<int> opening = VornAiCodes::GameState2Model(VornCore::LoadPlayfield(map.name, map.text));
    Tarrow::MCTSSimpleAgent agent(500, 1.45, 64, 0.5);
    agent.Seed(1);

    std::unique_ptr<VornAiState> root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
    long firstResident = 0;
    int played = 0;
    for ([[maybe_unused]] auto iteration : state) {
        agent.run(root.get());
        // The result is read once the agent reports that it is done, and before reset is called.
        while (!agent.done) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        Tarrow::AIState* const chosen = agent.next;
        agent.reset();
        // Begins again from the opening when there is no move, when the game is won or at the 40th
        // move. The counter comes last in the condition, so it advances just for moves that leave
        // the game open.
        if (chosen == nullptr || chosen->getWinner() >= 0 || ++played == 40) {
            root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
            played = 0;
        } else {
            root = std::make_unique<VornAiState>(chosen->playerIndex, nullptr, 0, chosen->stateRep);
        }
        if (firstResident == 0) {
            // The baseline is taken after the first move, so the memory that the first search
            // claims does not count as growth.
            firstResident = ResidentKilobytes();
        }
    }
    state.SetItemsProcessed(agent.playoutMoves);
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - firstResident);
}
BENCHMARK(TreeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
