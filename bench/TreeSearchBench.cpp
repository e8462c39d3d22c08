#include "ai/VornAiState.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/RandomAgent.h"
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
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

int Evaluations() {
    return VornAiCodes::_wins + VornAiCodes::_loss + VornAiCodes::_unfinished;
}

/// An iteration is one move of the plain search with its default settings, from the first map onwards; an item is
/// one playout move. A playout of m moves costs 2m + 1 or 2m + 2 winner evaluations of the adapter (an expansion
/// and a test of the pick per move), which is how they are counted.
void TreeSearch(benchmark::State& state) {
    const MapText map = SOFields::Load().Fields.front();
    const std::vector<int> opening = VornAiCodes::GameState2Model(VornCore::LoadPlayfield(map.name, map.text));
    Tarrow::MCTSSimpleAgent agent(500, 1.45, 64, 0.5);
    agent.Seed(1);

    std::unique_ptr<VornAiState> root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
    double moves = 0;
    long firstResident = 0;
    int played = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const int before = Evaluations();
        agent.run(root.get());
        while (!agent.done) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const double spent = Evaluations() - before - 1.0 - static_cast<double>(root->children.size());
        moves += std::max(0.0, (spent - 1.5 * agent.numbSimulations) / 2);
        Tarrow::AIState* const chosen = agent.next;
        agent.reset();
        if (chosen == nullptr || chosen->getWinner() >= 0 || ++played == 40) {
            root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
            played = 0;
        } else {
            root = std::make_unique<VornAiState>(chosen->playerIndex, nullptr, 0, chosen->stateRep);
        }
        if (firstResident == 0) {
            firstResident = ResidentKilobytes();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(moves));
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - firstResident);
}
BENCHMARK(TreeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

/// Not a speed: the tally of twenty games of the plain search, with the default settings, as seat 0 against the
/// random agent, each game cut off as undecided after 200 moves.
void PlainAgainstRandom(benchmark::State& state) {
    const MapText map = SOFields::Load().Fields.front();
    const std::vector<int> opening = VornAiCodes::GameState2Model(VornCore::LoadPlayfield(map.name, map.text));
    Tarrow::MCTSSimpleAgent plain("Assets/Tarrow/DefaultSettings.xml");
    Tarrow::RandomAgent random;
    plain.Seed(2);
    random.Seed(3);
    std::array<int, 3> tally{};
    for ([[maybe_unused]] auto iteration : state) {
        for (int game = 0; game < 20; ++game) {
            auto root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
            int winner = -1;
            for (int move = 0; move < 200 && winner < 0; ++move) {
                Tarrow::AIAgent& agent = root->sideToMove() == 0 ? static_cast<Tarrow::AIAgent&>(plain) : random;
                agent.run(root.get());
                while (!agent.done) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
                Tarrow::AIState* const chosen = agent.next;
                agent.reset();
                if (chosen == nullptr) {
                    break;
                }
                winner = chosen->getWinner();
                root = std::make_unique<VornAiState>(chosen->playerIndex, nullptr, 0, chosen->stateRep);
            }
            ++tally[winner < 0 ? 2 : winner];
        }
    }
    state.counters["plain_wins"] = tally[0];
    state.counters["random_wins"] = tally[1];
    state.counters["undecided"] = tally[2];
}
BENCHMARK(PlainAgainstRandom)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
