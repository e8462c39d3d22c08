/*
 * Creates the playfield and hands its GameLoop either the stored match or a fresh local game.
 * Start() must find the loop before Setup() can do anything. Setup() records what it is showing as
 * one string from OpenMatch(), and Refresh() compares that string with the present one to decide
 * whether the board has to be built again. Errors on the way end in a message through
 * PlayfieldShell.
 */
#include "playfield/GameSetup.h"

#include "backend/StringSerializationAPI.h"
#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "kit/QxSceneObjectExtension.h"
#include "playfield/Data.h"
#include "playfield/PlayfieldShell.h"
#include "rules/LoadPlayfield.h"

#include <fmt/format.h>

#include <stdexcept>

void GameSetup::Start() {
    try {
        Engine::SceneObject& playfield = Engine::Scene::Instantiate(Prefab);
        playfield.SetParent(Object(), Engine::Keep::World);
        for (const Engine::Ref<GameLoop>& found : QxSceneObjectExtension::EnumComponentsDeep<GameLoop>(playfield)) {
            gameLoop = found;
            break;
        }
        if (!gameLoop) {
            throw std::runtime_error("The playfield has no game loop.");
        }
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
        PlayfieldShell::ShowFailureAndLeave(Engine::Failure::Current().Message());
        return;
    }
    // Setup() handles its own failures, so it stands outside the try block. A playfield without a
    // loop has already returned above.
    Setup();
}

void GameSetup::Setup() {
    // Asked again before it has started, it has nothing to set up yet; its start reads the latest match then.
    if (!gameLoop) {
        return;
    }
    try {
        const Engine::Ref<Data> data = Data::Instance();
        shown = OpenMatch();
        if (data && data->HasData) {
            StartFromData();
        } else {
            StartFromScratch();
        }
    } catch (...) {
        // With nothing recorded as shown, the next Refresh() sets the match up again instead of
        // keeping a half-built board.
        shown.reset();
        Engine::Log::Exception(Engine::Failure::Current());
        PlayfieldShell::ShowFailureAndLeave(Engine::Failure::Current().Message());
    }
}

void GameSetup::Refresh() {
    // A board that is not kept has no value in shown, so it is set up each time.
    if (!gameLoop || !shown || OpenMatch() != shown) {
        Setup();
    }
}

std::optional<std::string> GameSetup::OpenMatch() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->HasData || data->IsTutorialActive || !data->TovaroRunningGame) {
        return std::nullopt;
    }
    const Tovaro::RunningGame& match = *data->TovaroRunningGame;
    const Tovaro::GameState& stored = data->TovaroGameState;
    const std::string opponent = match.Opponent ? match.Opponent->Id.value_or("") : "";
    // A new turn in the history, a change of turn or an opponent who has joined each give a
    // different string. An opponent without an id is written as empty text.
    return fmt::format("{} {} {} {} {}\n{}", match.Id, stored.History.size(), match.IsMyTurn, match.IsFinished,
                       opponent, stored.Current);
}

void GameSetup::StartFromData() {
    Data& data = *Data::Instance();
    Tovaro::GameState& stored = data.TovaroGameState;
    if (stored.Initial.empty()) {
        // Written into Data itself, so a later set-up still replays from this state after Current
        // has moved on.
        stored.Initial = stored.Current;
    }
    VornCore::GameState current;
    VornCore::GameState initial;
    if (stored.Current.empty()) {
        // A match with no stored state starts on the default map. The initial state is a separate
        // copy, so adding a player to current below does not touch it.
        current = LoadPlayfield(Fields.Default.name, Fields.Default.text, 0, 0);
        initial = StringSerializationAPI::Copy(current);
    } else {
        current = VornCore::GameState::FromJson(stored.Current);
        initial = VornCore::GameState::FromJson(stored.Initial);
    }
    const std::string me = GameLoop::MePlayerId();
    current.TryToAddPlayer(me);
    std::vector<std::shared_ptr<Tovaro::Player>> local;
    // The local players are the same shared objects that current holds, not new ones with equal
    // ids. If no player has this id the list stays empty.
    for (const std::shared_ptr<Tovaro::Player>& player : current.players) {
        if (player && player->Id == me) {
            local.push_back(player);
        }
    }
    gameLoop->SetLocalPlayers(std::move(local));

    std::vector<VornCore::TurnGroup> history;
    history.reserve(stored.History.size());
    for (const Tovaro::Turn& turn : stored.History) {
        history.push_back(VornCore::TurnGroup::FromJson(turn.Payload));
    }
    // Copied out before the history is moved into SetGameState(). It stays without a value when no
    // turn was played.
    std::optional<VornCore::TurnGroup> last;
    if (!history.empty()) {
        last = history.back();
    }
    const bool showReplay = PlayfieldShell::ShowInitialReplay && PlayfieldShell::ShowInitialReplay() && data.ShowReplay;
    // An opponent entry alone is not enough; it must have an id as well.
    const bool everybodyIn =
        data.TovaroRunningGame && data.TovaroRunningGame->Opponent && data.TovaroRunningGame->Opponent->Id.has_value();
    gameLoop->SetGameState(initial, std::move(history), current, last, showReplay, data.StartAtReplayIdxOffset,
                           everybodyIn);
    QxMessenger::Broadcast<GameLoop*>("gamesetup", gameLoop.Get());
}

void GameSetup::StartFromScratch() {
    VornCore::GameState state = LoadPlayfield(Fields.Default.name, Fields.Default.text, 0, 0);
    state.players[0] = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "0", .Name = "player0"});
    state.players[1] = std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "1", .Name = "player1"});
    state.activePlayer = state.players[0];
    // Both sides are local, so either can be moved here when it is active. The game starts with
    // player0, no history and no replay.
    gameLoop->SetLocalPlayers({state.players[0], state.players[1]});
    gameLoop->SetGameState(StringSerializationAPI::Copy(state), {}, state, std::nullopt, false, 0, true);
}

VornCore::GameState GameSetup::LoadPlayfield(std::string_view name, std::string_view text, int additionalDead0,
                                             int additionalDead1) {
    return VornCore::LoadPlayfield(name, text, additionalDead0, additionalDead1);
}
