#include "engine/core/Runtime.h"
#include "rules/VornAi.h"
#include "server/local/BackendLocal.h"
#include "server/validation/Boards.h"
#include "server/validation/CommandProcessor.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace Tovaro;

/// The value, once frames have settled the promise; none when it failed.
template <class T>
std::optional<T> Await(Engine::Runtime& runtime, const Engine::Promise<T>& promise) {
    while (promise.IsPending()) {
        runtime.Frame();
    }
    std::optional<T> value;
    promise.Then([&](const T& settled) { value = settled; }, [](const Engine::Failure&) {});
    runtime.Frame();
    return value;
}

bool Await(Engine::Runtime& runtime, const Engine::Promise<>& promise) {
    return Await(runtime, promise.Then([] { return true; })).has_value();
}

NewTurn BestTurn(const GameState& match) {
    VornCore::Gameplay gameplay;
    gameplay.State = VornCore::GameState::FromJson(match.Current);
    const VornCore::Turn turn = VornCore::VornAi::PickBestTurn(gameplay, VornCore::AIType::Sprinter).value();
    gameplay.ApplyTurn(turn, false);
    return {VornCore::TurnGroup::ToJson({.turns = {turn}}), VornCore::GameState::ToJson(gameplay.State)};
}

} // namespace

/// Plays on the local backend of the folder given as a player would, with other programs on the same folder, until
/// it is killed: it signs up accounts, plays its matches against the bots and chats with them. It prints a line for
/// each change that the backend has answered as done: "signup NAME", "turn MATCH" or "chat TEXT".
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: local-writer FOLDER\n";
        return 2;
    }
    Engine::Runtime runtime({.PersistentDataPath = argv[1]});
    BackendLocal backend({"vorn-test", "Vorn"}, [](const JsonRequest& request, const Game& game) {
        static const std::vector<CommandProcessor::Field> fields{{"open", Boards::Open}};
        return CommandProcessor::Process(request, game, fields);
    });
    const auto signUp = [&] {
        const std::string name = BackendLocal::GenId("w");
        std::optional<Session> session = Await(runtime, backend.Signup(name, "secret", name + "@example.org"));
        std::cout << "signup " << name << std::endl;
        return session.value();
    };
    const Session me = signUp();
    for (;;) {
        signUp();
        const std::vector<RunningGame> rows =
            Await(runtime, backend.ListRunningGames(me)).value_or(std::vector<RunningGame>());
        const auto open = std::ranges::find_if(rows, [](const RunningGame& row) {
            return !row.IsFinished && !row.IsWaitingMatchmakingRequest && row.Opponent;
        });
        if (open == rows.end()) {
            Await(runtime, backend.RequestGameRunFromRandom(me));
        } else if (open->IsMyTurn) {
            const std::optional<GameState> state = Await(runtime, backend.GetRunningGameState(me, *open));
            if (state && Await(runtime, backend.SendTurnToRunningGame(me, *open, BestTurn(*state)))) {
                std::cout << "turn " << open->Id << std::endl;
            }
        }
        if (open != rows.end()) {
            const std::string text = BackendLocal::GenId("c");
            if (Await(runtime, backend.SendChatMessage(me, *open->Opponent, text, ""))) {
                std::cout << "chat " << text << std::endl;
            }
        }
        // Bots join and move in the periodic work, which every program on the folder runs.
        backend.Update();
    }
}
