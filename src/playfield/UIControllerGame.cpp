#include "playfield/UIControllerGame.h"

#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<Tovaro::Player> FirstLocalPlayer(const VornCore::Gameplay& gameplay) {
    return gameplay.LocalPlayers && !gameplay.LocalPlayers->empty() ? gameplay.LocalPlayers->front() : nullptr;
}

bool IsMyTurn() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->TovaroRunningGame && data->TovaroRunningGame->IsMyTurn;
}

bool IsTutorialActive() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->IsTutorialActive;
}

/// The board or the server has a result: a match that the server ended, by the clock or a give-up, may leave a board
/// that would still take moves.
bool HasResult(const GameLoop& loop) {
    const Engine::Ref<Data> data = Data::Instance();
    return loop.isWinner || loop.isLooser || (data && data->TovaroRunningGame && data->TovaroRunningGame->IsFinished);
}

} // namespace

void UIControllerGame::Start() {
    QxSingletonManuallyCreated::Start();
    QxMessenger::AddListener<const VornCore::Gameplay&>(
        "state.update", Object(),
        [this](const VornCore::Gameplay& gameplay) { Engine::Log::Guard([&] { Refresh(gameplay); }); });
    QxMessenger::AddListener<const VornCore::Gameplay&, const VornCore::GameState&>(
        "state.update.replay", Object(), [this](const VornCore::Gameplay& gameplay, const VornCore::GameState& state) {
            Engine::Log::Guard([&] { Refresh(gameplay, state); });
        });
    // The board may have been set up before this started, and have broadcast its state already.
    if (const Engine::Ref<GameLoop> loop = GameLoop::Instance()) {
        Engine::Log::Guard([&] {
            const auto& steps = loop->replay.Steps;
            const int shown = loop->replayTargetTurnIdx;
            if (loop->isReplayActive && shown >= 0 && shown < std::ssize(steps)) {
                Refresh(loop->_gameplay, steps[shown].PreTurnState);
            } else {
                Refresh(loop->_gameplay);
            }
        });
    }
    if (ButtonExtraMoves) {
        extraMoveClicked = ButtonExtraMoves->Clicked.Connect([this] { DoUseExtraTurn(); });
    }
}

void UIControllerGame::Refresh(const VornCore::Gameplay& gameplay, const VornCore::GameState& state) {
    // Someone who holds no seat watches from seat 0.
    const int a = std::max(state.GetPlayerIdx(FirstLocalPlayer(gameplay)), 0);
    const int b = 1 - a;
    const auto ownerOf = [](int seat) { return seat == 0 ? VornCore::Owner::Player0 : VornCore::Owner::Player1; };
    const int lost0 = state.CountPieces(ownerOf(a), true);
    const int lost1 = state.CountPieces(ownerOf(b), true);
    const int e0 = state.extraMoves ? (*state.extraMoves)[a] : 0;
    const int e1 = state.extraMoves ? (*state.extraMoves)[b] : 0;
    const int limit = state.extraMoveLimit;

    CountFull0 = e0;
    CountEmpty0 = limit - e0;
    CountCrossed0 = lost0 - e0;
    CountFull1 = e1;
    CountEmpty1 = limit - e1;
    CountCrossed1 = lost1 - e1;

    // The board's own driver decides, not the step a replay shows.
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    CanUseExtraMove = e0 >= 1 && loop && !loop->_gameplay.CalculateOutcome().isFinished && !HasResult(*loop) &&
                      IsMyTurn() && !loop->isExtra && loop->uncommittedTurn && !loop->uncommittedTurn->turns.empty() &&
                      !loop->isReplayActive;
}

void UIControllerGame::Update() {
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    const bool isExtra = loop && loop->isExtra;
    if (ButtonExtraMoves) {
        // The result can come after the last refresh, and its switch takes the button's place.
        const bool shown = CanUseExtraMove && !isExtra && loop && !HasResult(*loop);
        if (ButtonExtraMoves->Object().IsActive() != shown) {
            ButtonExtraMoves->Object().SetActive(shown);
        }
    }
    // The extra move being made shows as spent already; the tutorial's steps count on the rows as they are.
    const int adjust = isExtra && !IsTutorialActive() ? 1 : 0;
    if (Pieces1Left) {
        SetupPieces(*Pieces1Left, Color1, 0, CountCrossed1, 0, false, 1);
    }
    if (Pieces1Right) {
        SetupPieces(*Pieces1Right, Color1, CountEmpty1, 0, CountFull1, false, 0);
    }
    if (Pieces0Left) {
        SetupPieces(*Pieces0Left, Color0, 0, CountCrossed0 + adjust, 0, false, 1);
    }
    if (Pieces0Right) {
        SetupPieces(*Pieces0Right, Color0, CountEmpty0 + adjust, 0, CountFull0 - adjust, false, 0);
    }
    if (ConfirmText) {
        ConfirmText->Text = isExtra ? "make move" : "confirm";
    }
}

void UIControllerGame::SetupPieces(UIPiecesTableAnimated& table, Engine::Color color, int empty, int crossed, int full,
                                   bool isFromLeft, int crossedLimit) {
    using Type = UIPiecesTableAnimated::Type;
    std::vector<UIPiecesTableAnimated::Entry> entries;
    entries.reserve(std::max(full, 0) + std::max(empty, 0) + std::max(crossed, 0));
    for (int i = 0; i < full; ++i) {
        entries.emplace_back(Type::Full, color, 0);
    }
    for (int i = 0; i < empty; ++i) {
        entries.emplace_back(Type::Empty, color, 0);
    }
    if (crossedLimit <= 0 || crossed < crossedLimit) {
        for (int i = 0; i < crossed; ++i) {
            entries.emplace_back(Type::Crossed, color, 0);
        }
    } else {
        entries.emplace_back(Type::Crossed, color, crossed);
    }
    if (!isFromLeft) {
        std::ranges::reverse(entries);
    }
    table.List().set(std::move(entries));
}

void UIControllerGame::DoUseExtraTurn() {
    // The button hides a frame late; a press that comes after the chance has gone must not hand the local player a
    // move out of turn.
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    if (!loop || !CanUseExtraMove || HasResult(*loop)) {
        return;
    }
    const std::shared_ptr<Tovaro::Player> me = FirstLocalPlayer(loop->_gameplay);
    if (!me) {
        return;
    }
    const int board = loop->SetupCount();
    QxMessenger::Broadcast("on-extra-move");
    if (!loop || loop->SetupCount() != board) {
        return;
    }
    loop->isExtra = true;
    VornCore::GameState& state = loop->_gameplay.State;
    const int seat = state.GetPlayerIdx(me);
    state.activePlayer = seat >= 0 ? state.players[seat] : me;
    Refresh(loop->_gameplay);
}
