#include "ai/VornAiState.h"
#include "ai/tarrow/MCTSSimpleAgent.h"
#include "ai/tarrow/MCTSWithSoftPruning.h"
#include "ai/tarrow/RandomAgent.h"
#include "kit/QxRandomHelper.h"
#include "rules/Gameplay.h"
#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"
#include "rules/VornAi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

/// Not speeds: the tallies of series of games on the fixed board of the tree search, from the first map, with the
/// shipped settings. They take minutes, so they are only there when a filter names them:
///
///     vorn-bench --benchmark_filter=Series
namespace {

using VornAiCodes::GameState2Model;

constexpr int Games = 20;
/// A game still open after this many moves counts as undecided.
constexpr int MoveLimit = 200;

/// Plays the side to move of a root, and answers with the code of the position after its move.
using Player = std::function<std::unique_ptr<VornAiState>(VornAiState& root)>;

std::unique_ptr<VornAiState> Answer(Tarrow::AIAgent& agent, VornAiState& root) {
    agent.run(&root);
    while (!agent.done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Tarrow::AIState* const chosen = agent.next;
    agent.reset();
    return chosen == nullptr ? nullptr
                             : std::make_unique<VornAiState>(chosen->playerIndex, nullptr, 0, chosen->stateRep);
}

Player AgentPlayer(std::shared_ptr<Tarrow::AIAgent> agent) {
    return [agent](VornAiState& root) { return Answer(*agent, root); };
}

/// A bot of the rules, which plays on a decoded state and never takes its extra moves, as the adapter does not.
Player BotPlayer(VornCore::AIType type) {
    return [type](VornAiState& root) -> std::unique_ptr<VornAiState> {
        VornCore::Gameplay gameplay;
        gameplay.State = VornAiCodes::Model2GameState(root.sideToMove(), root.stateRep);
        const std::optional<VornCore::Turn> turn = VornCore::VornAi::PickBestTurn(gameplay, type);
        if (!turn) {
            return nullptr;
        }
        gameplay.State.ApplyTurn(*turn);
        return std::make_unique<VornAiState>(root.sideToMove(), nullptr, 0, GameState2Model(gameplay.State));
    };
}

struct Tally {
    /// Wins of the first player, of the second, and undecided games.
    std::array<int, 3> games{};
    /// The first player's mean time for a move.
    double seconds = 0;
};

/// The first player takes seat 0 in the even games and seat 1 in the odd ones.
Tally Series(const Player& first, const Player& second) {
    const MapText map = SOFields::Load().Fields.front();
    const std::vector<int> opening = GameState2Model(VornCore::LoadPlayfield(map.name, map.text, 0, 0));
    Tally tally;
    std::chrono::duration<double> spent{};
    int moves = 0;
    for (int game = 0; game < Games; ++game) {
        const int firstSeat = game % 2;
        auto root = std::make_unique<VornAiState>(1, nullptr, 0, opening);
        int winner = -1;
        for (int move = 0; move < MoveLimit && winner < 0 && root; ++move) {
            if (root->sideToMove() == firstSeat) {
                const auto started = std::chrono::steady_clock::now();
                root = first(*root);
                spent += std::chrono::steady_clock::now() - started;
                ++moves;
            } else {
                root = second(*root);
            }
            winner = root ? root->getWinner() : -1;
        }
        ++tally.games[winner < 0 ? 2 : winner == firstSeat ? 0 : 1];
    }
    tally.seconds = spent.count() / std::max(moves, 1);
    return tally;
}

std::shared_ptr<Tarrow::AIAgent> ShippedAgent() {
    return std::make_shared<Tarrow::MCTSSimpleAgent>("Assets/Tarrow/DefaultSettings.xml");
}

void Report(benchmark::State& state, const Tally& tally) {
    state.counters["wins"] = tally.games[0];
    state.counters["losses"] = tally.games[1];
    state.counters["undecided"] = tally.games[2];
    state.counters["seconds_a_move"] = tally.seconds;
}

/// The plain search with the shipped settings against the random agent and each heuristic bot.
void SeriesOfThePlainSearch(benchmark::State& state) {
    QxRandomHelper::Seed(7);
    const auto opponent = state.range(0);
    const Player other = opponent == 0   ? AgentPlayer(std::make_shared<Tarrow::RandomAgent>())
                         : opponent == 1 ? BotPlayer(VornCore::AIType::Sprinter)
                                         : BotPlayer(VornCore::AIType::AgDefSprinter);
    state.SetLabel(opponent == 0   ? "against RandomAgent"
                   : opponent == 1 ? "against Sprinter"
                                   : "against AgDefSprinter");
    for ([[maybe_unused]] auto iteration : state) {
        Report(state, Series(AgentPlayer(ShippedAgent()), other));
    }
}
/// The soft-pruning search with the shipped settings and model, against the same search without the model, whose
/// network then scores every position 0. The argument, when not 0, replaces the number of simulations, for a shorter
/// series.
void SeriesOfTheModel(benchmark::State& state) {
    const auto agent = [&](std::shared_ptr<Tarrow::Model> model) {
        auto search =
            std::make_shared<Tarrow::MCTSWithSoftPruning>(std::move(model), "Assets/Tarrow/DefaultSettings.xml");
        if (state.range(0) != 0) {
            search->numbSimulations = static_cast<int>(state.range(0));
        }
        return search;
    };
    for ([[maybe_unused]] auto iteration : state) {
        Report(state, Series(AgentPlayer(agent(std::make_shared<Tarrow::Model>("Assets/Tarrow/Vorn.model"))),
                             AgentPlayer(agent(nullptr))));
    }
}

/// Whether the command line has a filter that names the series.
bool IsAskedFor() {
    std::ifstream file("/proc/self/cmdline");
    for (std::string argument; std::getline(file, argument, '\0');) {
        if (argument.starts_with("--benchmark_filter=") && argument.find("Series") != std::string::npos) {
            return true;
        }
    }
    return false;
}

[[maybe_unused]] const bool registered = IsAskedFor() && [] {
    benchmark::RegisterBenchmark("SeriesOfThePlainSearch", SeriesOfThePlainSearch)
        ->DenseRange(0, 2)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("SeriesOfTheModel", SeriesOfTheModel)
        ->Arg(0)
        ->Arg(2000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    return true;
}();

} // namespace
