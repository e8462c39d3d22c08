/*
 * Confirms the uncommitted turns, takes them back, and decides whether the match has ended.
 * DoConfirm sends the turn group with the resulting state, reloads the match record and then runs
 * the end check; without a running game it keeps the turns on the device. DoUndo rolls back the
 * rules first and then lets Reset put the views on them. isSending spans the time from sending to
 * the answer, and isWinner and isLooser hold the latest end check.
 */
#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/PlayfieldShell.h"
#include "playfield/RankingsManager.h"
#include "playfield/StickerManager.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string RunningGameId() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->TovaroRunningGame ? data->TovaroRunningGame->Id : "";
}

void Track(const std::string& mapId, const std::string& eventId) {
    TApi::Track(mapId, eventId, RunningGameId(), Version::Nr);
}

} // namespace

void GameLoop::DoConfirm() {
    if (isReplayActive || !uncommittedTurn || isSending) {
        return;
    }
    const Engine::Ref<StickerManager> stickers = StickerManager::Instance();
    const std::string picked = stickers ? stickers->SelectedSticker : "none";
    // The picker starts afresh at every confirm, so a turn confirmed again after a failed send keeps the sticker it
    // had, unless another one has been picked since.
    if (!uncommittedTurn->Sticker || picked != "none") {
        uncommittedTurn->Sticker = picked;
        if (picked != "none" && !picked.empty()) {
            Track("none", "sticker_" + picked);
        }
    }
    // Sent after SelectedSticker has been copied into picked, so clearing the picker cannot lose
    // the choice.
    QxMessenger::Broadcast("ui.stickers.reset");

    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->TovaroRunningGame) {
        // Both sides play on this device: the turn is kept here, and can no longer be undone.
        StartAfresh(_gameplay.State);
        uncommittedTurn.reset();
        CheckGameFinishedAndShowEnd();
        return;
    }
    const Tovaro::NewTurn turn{.TurnPayload = VornCore::TurnGroup::ToJson(*uncommittedTurn),
                               .GameStateAfterTurn = VornCore::GameState::ToJson(_gameplay.State)};
    // Set before the request leaves, so a second press meanwhile returns at the top; both handlers
    // below clear it.
    isSending = true;
    // This promise settles after the reload as well, so the end check below sees the backend's new
    // record of the match, not the one from before the turn.
    const Engine::Promise<> sent = TApi::SendTurnToRunningGame(*data->TovaroRunningGame, turn).Then([data] {
        return data ? data->ReloadRunningGame() : Engine::Promise<>::Rejected(std::runtime_error("the match has gone"));
    });
    if (PlayfieldShell::WatchBusy) {
        PlayfieldShell::WatchBusy(sent);
    }
    sent.Then(
            [self = Engine::Ref(this)] {
                if (!self) {
                    return;
                }
                // Cleared before the end check and its messages, so neither exit below leaves
                // confirming blocked.
                self->isSending = false;
                const std::string map = self->_gameplay.State.fieldName.value_or("");
                // storedTurnCount dates from the set-up and leaves out the turns just sent: 0
                // means that they opened the match, 1 that they were the first answer.
                if (self->storedTurnCount == 0) {
                    Track(map, "start_1st");
                } else if (self->storedTurnCount == 1) {
                    Track(map, "start_2nd");
                }
                Track(map, "move");
                if (self->CheckGameFinishedAndShowEnd()) {
                    self->TrackResults();
                    self->uncommittedTurn.reset();
                    return;
                }
                const Engine::Ref<Data> opened = Data::Instance();
                if ((!opened || !opened->IsTutorialActive) && PlayfieldShell::TurnWasSent) {
                    PlayfieldShell::TurnWasSent();
                }
            },
            [self = Engine::Ref(this)](const Engine::Failure&) {
                if (self) {
                    // uncommittedTurn stays as it was, so another press can send the same turns
                    // again.
                    self->isSending = false;
                }
                if (PlayfieldShell::ShowModal) {
                    PlayfieldShell::ShowModal("There was an error sending our turn. Please try again later.", {});
                }
            })
        .Done();
}

void GameLoop::TrackResults() {
    // A failure here is logged and goes no further, so the caller still clears uncommittedTurn.
    try {
        const VornCore::GameState& state = _gameplay.State;
        const std::string map = state.fieldName.value_or("");
        const auto idOf = [&](int seat) { return state.players[seat] ? state.players[seat]->Id.value_or("") : ""; };
        const bool firstIsMe = idOf(0) == MePlayerId();
        // Derives seat 0's result from the session player's: sitting second and losing gives false
        // == false, so seat 0 wins; winning gives false == true, so it loses.
        const bool firstWins = firstIsMe == isWinner;
        const std::string reason = winReason == VornCore::WinReason::Goal ? "goal" : "one";
        TApi::Track(idOf(0), map, (firstWins ? "win_" : "lose_") + reason, RunningGameId(), Version::Nr);
        TApi::Track(idOf(1), map, (firstWins ? "lose_" : "win_") + reason, RunningGameId(), Version::Nr);
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
    }
}

void GameLoop::DoUndo() {
    if (isReplayActive) {
        return;
    }
    Engine::Log::Info("DoUndo");
    // The rules go back first, since Reset copies the positions from them.
    DropUncommittedTurn();
    Reset();
}

void GameLoop::DropUncommittedTurn() {
    isExtra = false;
    uncommittedTurn.reset();
    _gameplay.Undo();
    // A move that ended the match stopped the board; taken back, it leaves a match that goes on.
    isDraggingPossible = !_gameplay.CalculateOutcome().isFinished;
}

void GameLoop::UndoAnimation(const VornCore::GameState& state) {
    AnimateToState(state, ReplayDuration);
}

// Puts the views on the pieces of the rules state by index, at once and without animation, and
// adds views when there are fewer than pieces. Views are reused, so a piece that returns to the
// game is activated and scaled up again.
void GameLoop::Reset() {
    Engine::Log::Info("Reset");
    isExtra = false;
    isDragging = false;
    isDraggingPossible = !_gameplay.CalculateOutcome().isFinished;
    const std::vector<VornCore::Piece>& rules = _gameplay.State.pieces;
    while (pieces.size() < rules.size()) {
        pieces.push_back(Engine::Scene::Instantiate(PrefabPiece, Object()).GetComponent<Piece>());
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (!pieces[i]) {
            continue;
        }
        Piece& piece = *pieces[i];
        piece.Pos = rules[i].pos;
        piece.IsPlayer0 = rules[i].owner == VornCore::Owner::Player0;
        piece.IsInGame = !rules[i].isOutOfGame;
        piece.Object().SetActive(piece.IsInGame);
        piece.Object().Transform.LocalScale = Engine::Vec3(piece.IsInGame ? 1.0f : 0.0f);
        // Drops the lean of a drag preview, which belongs to the position being replaced.
        piece.PreviewOffset = Engine::Vec3(0);
        piece.Object().Transform.LocalPosition = ToLocal(piece.Pos);
    }
    QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", _gameplay);
}

bool GameLoop::CheckGameFinishedAndShowEnd() {
    isWinner = false;
    isLooser = false;
    bool isFinished = false;
    CheckFinishedExternAndIntern(isFinished, isWinner, isLooser);
    if (!isFinished) {
        QxMessenger::Broadcast("ui.winlose.hide");
        return false;
    }
    const Engine::Ref<Data> data = Data::Instance();
    // Goes out before the win, lose or draw message; without a running game it carries an empty
    // record.
    QxMessenger::Broadcast<const Tovaro::RunningGame&>(
        "no.more.surprise", data && data->TovaroRunningGame ? *data->TovaroRunningGame : Tovaro::RunningGame{});
    QxMessenger::Broadcast(isWinner ? "ui.winlose.win" : isLooser ? "ui.winlose.lose" : "ui.winlose.draw");
    return true;
}

// Fills the three results from one of two sources: the backend's record once that is finished,
// until then the rules' outcome, which also sets winReason.
void GameLoop::CheckFinishedExternAndIntern(bool& isFinished, bool& isWinnerOut, bool& isLooserOut) {
    const Engine::Ref<Data> data = Data::Instance();
    const auto fromServer = [&] {
        const bool known = data && data->TovaroRunningGame;
        isFinished = known && data->TovaroRunningGame->IsFinished;
        isWinnerOut = known && data->TovaroRunningGame->IsWinner;
        isLooserOut = known && data->TovaroRunningGame->IsLooser;
    };
    // The result panel shows the rating change of the open match, whoever decides the outcome.
    if (const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
        rankings && data && data->TovaroRunningGame) {
        rankings->SetRankingFromGame(*data->TovaroRunningGame);
    }
    if (data && data->TovaroRunningGame && data->TovaroRunningGame->IsFinished) {
        fromServer();
        return;
    }
    try {
        const VornCore::Outcome outcome = _gameplay.CalculateOutcome();
        isFinished = outcome.isFinished;
        winReason = outcome.winReason;
        if (outcome.winner) {
            isWinnerOut = outcome.winner->Id == MePlayerId();
            // Any winner but the session's player means a loss; no winner leaves both flags false,
            // which the caller shows as a draw.
            isLooserOut = !isWinnerOut;
        } else {
            isWinnerOut = false;
            isLooserOut = false;
        }
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
        // A finished record has already returned above, so isFinished becomes false here and the
        // match is treated as going on.
        fromServer();
    }
}
