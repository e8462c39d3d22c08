/*
 * Plays one game between two agents in a coroutine, a move at a time. `StartRoutine_` makes the
 * agents, puts the first map onto the fixed board and hands over to `CoroRun`, which builds a new
 * tree root from the current position, polls the agent until it is done and turns the chosen node
 * back into a `GameState`. Positions thus alternate between the rules' form, used for display,
 * outcome and log, and the integer code that the agents work on. Used states go back to the
 * adapter's pool through `Put`.
 */
#include "ai/AiTest.h"

#include "ai/VornAiState.h"
#include "ai/tarrow/MCTSWithSoftPruning.h"
#include "ai/tarrow/RandomAgent.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "kit/QxDIResolve.h"
#include "rules/Gameplay.h"
#include "rules/LoadPlayfield.h"
#include "tutorial/TutorialRunner.h"

#include <fmt/core.h>

#include <chrono>
#include <memory>

using namespace VornAiCodes;
using VornCore::GameState;

std::string AiTest::ProgressText(float progress, int wins, int losses, int unfinished) {
    return fmt::format("{:.0f} % W {} L {} U {}", progress, wins, losses, unfinished);
}

std::string AiTest::ToMapText(const GameState& state) {
    std::string text;
    for (int y = state.size.y - 1; y >= 0; --y) {
        for (int x = 0; x < state.size.x; ++x) {
            const VornCore::FieldType type = state.GetField(x, y).type;
            const bool isFinish0 = type == VornCore::FieldType::FinishPlayer0;
            const bool isFinish1 = type == VornCore::FieldType::FinishPlayer1;
            const VornCore::Piece* piece = state.GetPieceAt({x, y});
            if (piece == nullptr) {
                // Digits 0 to 2 mean a plain square that is empty, holds a piece of player 0 or
                // holds one of the other side. 3 to 8 are the same cases on finish squares, so a
                // piece of the other side on a `FinishPlayer0` square becomes 7.
                text += isFinish0 ? '3' : isFinish1 ? '4' : '0';
            } else if (piece->owner == VornCore::Owner::Player0) {
                text += isFinish0 ? '5' : isFinish1 ? '6' : '1';
            } else {
                text += isFinish0 ? '7' : isFinish1 ? '8' : '2';
            }
        }
        if (y > 0) {
            text += '\n';
        }
    }
    return text;
}

void AiTest::Show(const GameState& state) {
    const Engine::Ref<TutorialRunner> runner = QxDIResolve::Get<TutorialRunner>(Engine::Ref<Engine::Component>(this));
    if (!runner) {
        return;
    }
    auto shown = std::make_shared<Tutorial::State>();
    shown->screen = "playscreen";
    shown->type = "Nothing";
    shown->playfieldEnabled = false;
    shown->playscreenSetup = Tutorial::PlayscreenSetup{.field = ToMapText(state)};
    shown->arrows = arrows;
    runner->ActivateState(std::move(shown));
}

void AiTest::Start() {
    StartRoutine(StartRoutine_());
}

// The agents are made only after the routine's first wait, hence the null checks.
void AiTest::OnDisable() {
    if (agent0) {
        agent0->forceStop();
    }
    if (agent1) {
        agent1->forceStop();
    }
}

Engine::Routine AiTest::StartRoutine_() {
    Engine::Application().RunInBackground = true;
    co_yield Engine::WaitSeconds{1};
    agent0 = std::make_unique<Tarrow::MCTSWithSoftPruning>(
        50, 1.45f, 200, std::make_shared<Tarrow::Model>("Assets/Tarrow/Vorn.model"), 0.2f, 0.5);
    agent1 = std::make_unique<Tarrow::RandomAgent>();
    const MapText& map = Fields.Fields.front();
    const GameState loaded = VornCore::LoadPlayfield(map.name, map.text, 0, 0);
    // The trip through the code leaves the map's own squares behind and gives the fixed board with
    // seat 0 to move.
    GameState start = GetModel2GameState(0, GameState2Model(loaded));
    Engine::Routine game = CoroRun(std::move(start));
    co_yield game;
}

Engine::Routine AiTest::CoroRun(GameState state) {
    Show(state);
    while (true) {
        const int side = state.GetPlayerIdx(state.GetActivePlayerOwner());
        // Replacing the root frees the tree of the move before; by now its agent is done and its
        // chosen node has been turned into `state`.
        root = VornAiState::Root(state);
        Tarrow::AIAgent& agent = side == 1 ? *agent1 : *agent0;
        const auto started = std::chrono::steady_clock::now();
        agent.run(root.get());
        // Each position stays at least one wait, however quickly the agent decides.
        do {
            co_yield Engine::WaitSeconds{0.1f};
            if (TextProgress) {
                TextProgress->Text = ProgressText(Tarrow::_progress, _wins, _loss, _unfinished);
            }
        } while (!agent.done);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        Tarrow::AIState* const chosen = agent.next;
        agent.reset();
        if (chosen == nullptr) {
            Engine::Log::Info("Seat {} has no move, so the game ends", side);
            Put(std::move(state));
            co_return;
        }
        // `playerIndex` is the seat that made the move, so the other one is next: after a move of
        // seat 0 the new state has seat 1 active.
        GameState next = GetModel2GameState(1 - chosen->playerIndex, chosen->stateRep);
        const std::optional<VornCore::Turn> turn = CalculateTurnDiff(next, state);
        if (turn) {
            const auto anchor = [](Vector2i square) { return fmt::format("field-{}-{}", square.x, square.y); };
            arrows.push_back({.from = {.obj = anchor(turn->pos)}, .to = {.obj = anchor(turn->pos + turn->dir)}});
            if (arrows.size() == 3) {
                arrows.erase(arrows.begin());
            }
        }
        Show(next);
        Engine::Log::Info("{} | {} ms", turn ? turn->ToString() : std::string("?"), elapsed.count());
        const VornCore::Outcome outcome = VornCore::Gameplay::CalculateOutcome(next);
        // The diff above still needs the old position, so it is given back only here; the
        // assignment below fills `state` again.
        Put(std::move(state));
        state = std::move(next);
        if (outcome.isFinished) {
            Engine::Log::Info("{}", outcome.winner ? outcome.winner->ToString() : std::string("nobody"));
            Put(std::move(state));
            co_return;
        }
    }
}
