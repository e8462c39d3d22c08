#include "ai/AiTest.h"

#include "ai/VornAiState.h"
#include "ai/tarrow/MCTSWithSoftPruning.h"
#include "ai/tarrow/RandomAgent.h"
#include "engine/core/Log.h"
#include "rules/Gameplay.h"
#include "rules/LoadPlayfield.h"

#include <fmt/core.h>

#include <chrono>

using namespace VornAiCodes;
using VornCore::GameState;

std::string AiTest::ProgressText(float progress, int wins, int losses, int unfinished) {
    return fmt::format("{:.0f} % W {} L {} U {}", progress, wins, losses, unfinished);
}

void AiTest::Start() {
    StartRoutine(StartRoutine_());
}

void AiTest::OnDisable() {
    if (agent0) {
        agent0->forceStop();
    }
    if (agent1) {
        agent1->forceStop();
    }
}

Engine::Routine AiTest::StartRoutine_() {
    co_yield Engine::WaitSeconds{1};
    agent0 = std::make_unique<Tarrow::MCTSWithSoftPruning>(
        50, 1.45f, 200, std::make_shared<Tarrow::Model>("Assets/Tarrow/Vorn.model"), 0.2f, 0.5);
    agent1 = std::make_unique<Tarrow::RandomAgent>();
    const MapText& map = Fields.Fields.front();
    const GameState loaded = VornCore::LoadPlayfield(map.name, map.text, 0, 0);
    GameState start = GetModel2GameState(0, GameState2Model(loaded));
    Engine::Routine game = CoroRun(std::move(start));
    co_yield game;
}

Engine::Routine AiTest::CoroRun(GameState state) {
    if (Show) {
        Show(state, arrows);
    }
    while (true) {
        const int side = state.GetPlayerIdx(state.GetActivePlayerOwner());
        root = VornAiState::Root(state);
        Tarrow::AIAgent& agent = side == 1 ? *agent1 : *agent0;
        const auto started = std::chrono::steady_clock::now();
        agent.run(root.get());
        while (!agent.done) {
            co_yield Engine::WaitSeconds{0.1f};
            if (TextProgress) {
                TextProgress->Text = ProgressText(Tarrow::_progress, _wins, _loss, _unfinished);
            }
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        Tarrow::AIState* const chosen = agent.next;
        agent.reset();
        if (chosen == nullptr) {
            Engine::Log::Info("Seat {} has no move, so the game ends", side);
            Put(std::move(state));
            co_return;
        }
        GameState next = GetModel2GameState(1 - chosen->playerIndex, chosen->stateRep);
        const std::optional<VornCore::Turn> turn = CalculateTurnDiff(next, state);
        if (turn) {
            arrows.push_back(*turn);
            if (arrows.size() == 3) {
                arrows.erase(arrows.begin());
            }
        }
        if (Show) {
            Show(next, arrows);
        }
        Engine::Log::Info("{} | {} ms", turn ? turn->ToString() : std::string("?"), elapsed.count());
        const VornCore::Outcome outcome = VornCore::Gameplay::CalculateOutcome(next);
        Put(std::move(state));
        state = std::move(next);
        if (outcome.isFinished) {
            Engine::Log::Info("{}", outcome.winner ? outcome.winner->ToString() : std::string("nobody"));
            Put(std::move(state));
            co_return;
        }
    }
}
