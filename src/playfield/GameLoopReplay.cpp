/*
 * Steps the board through the turns already played and back to the live match. Each entry of
 * replay.Steps holds a turn and the board before it, so the board after the last turn is not in
 * the list: stepping past the end shows _gameplay.State instead. While isReplayActive is set,
 * replayTargetTurnIdx names the entry on show and dragging is off. An uncommitted turn is dropped
 * when a replay is entered, and listeners learn of each change by "state.update.replay" or, on
 * leaving, "state.update".
 */
#include "kit/QxMessenger.h"
#include "playfield/GameLoop.h"
#include "playfield/PlayfieldShell.h"

#include <algorithm>

GameLoop::Replay::Replay(const VornCore::GameState& initialState, std::span<const VornCore::TurnGroup> history,
                         const std::array<std::shared_ptr<Tovaro::Player>, 2>& players) {
    VornCore::GameState state = initialState.ShallowCopy();
    state.players = players;
    for (const VornCore::TurnGroup& group : history) {
        for (const VornCore::Turn& turn : group.turns) {
            // The copy is taken before the turn is applied, which makes it the board the turn was
            // played on.
            Steps.push_back({.Turn = turn, .PreTurnState = state.ShallowCopy()});
            state.ApplyTurn(turn);
        }
    }
}

void GameLoop::StartReplayAtSetup(std::span<const VornCore::TurnGroup> history, bool showReplay, int offset) {
    // The last group may hold several turns, and they are replayed together. With 10 steps and a
    // last group of 2 the board starts at index 8; the first step shows index 9 and the second
    // returns to the live state. An offset of -1 would show index 7.
    const int last = history.empty() ? 0 : static_cast<int>(history.back().turns.size());
    const int steps = static_cast<int>(replay.Steps.size());
    if (steps == 0) {
        return;
    }
    if (showReplay) {
        DoForceReplay(steps - last);
        StartRoutine(CoShowReplay(last, ReplayTurnDuration));
    } else if (offset < 0) {
        DoForceReplay(offset + steps - last);
    }
}

void GameLoop::DoForceReplay(int idx) {
    if (replay.Steps.empty()) {
        return;
    }
    replayTargetTurnIdx = std::clamp(idx, 0, static_cast<int>(replay.Steps.size()) - 1);
    isReplayActive = true;
    // The undo first: its own animation goes to the live state.
    if (uncommittedTurn) {
        DropUncommittedTurn();
    }
    // A copy, so the state handed to the listeners stays valid even if one of them replaces the
    // replay.
    const VornCore::GameState shown = replay.Steps[replayTargetTurnIdx].PreTurnState;
    AnimateToState(shown, 0);
    QxMessenger::Broadcast<const VornCore::Gameplay&, const VornCore::GameState&>("state.update.replay", _gameplay,
                                                                                  shown);
}

void GameLoop::DoReplayNavigate(int change, bool isQuick) {
    StepReplay(change, isQuick ? 0 : ReplayDuration, true);
}

void GameLoop::StepReplay(int change, float duration, bool isAnnounced) {
    const int steps = static_cast<int>(replay.Steps.size());
    if (steps == 0) {
        return;
    }
    // With 3 steps, going forward from index 2 gives 3 and leaves the replay, while going back
    // from index 0 gives -1 and is ignored without a broadcast.
    const int a = replayTargetTurnIdx + change;
    if (isReplayActive && a >= steps) {
        isReplayActive = false;
        AnimateToState(_gameplay.State, duration);
        QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", _gameplay);
        if (isAnnounced) {
            StartRoutine(CoWaitForAnimationAndBroadcast("replay-finished"));
        }
        if (isEndShownAfterReplay) {
            // Cleared first, so the end is shown once and not again after a later replay.
            isEndShownAfterReplay = false;
            StartRoutine(CoShowEndAfterReplay());
        }
        return;
    }
    // Outside a replay replayTargetTurnIdx is left over from the last one, so stepping back enters
    // at the last turn without using it.
    if (change == -1 && !isReplayActive) {
        isReplayActive = true;
        replayTargetTurnIdx = steps - 1;
        if (uncommittedTurn) {
            DropUncommittedTurn();
        }
        AnimateToState(replay.Steps[replayTargetTurnIdx].PreTurnState, duration);
    } else if (a < 0 || !isReplayActive) {
        return;
    } else {
        replayTargetTurnIdx = std::clamp(a, 0, steps - 1);
        AnimateToState(replay.Steps[replayTargetTurnIdx].PreTurnState, duration);
    }
    const VornCore::GameState shown = replay.Steps[replayTargetTurnIdx].PreTurnState;
    QxMessenger::Broadcast<const VornCore::Gameplay&, const VornCore::GameState&>("state.update.replay", _gameplay,
                                                                                  shown);
    if (isAnnounced) {
        StartRoutine(CoWaitForAnimationAndBroadcast("replay-finished"));
    }
}

// Only the end of the whole replay is announced, since the pieces rest between two of its turns as well and the
// tutorial moves on at "replay-finished".
Engine::Routine GameLoop::CoShowReplay(int steps, float stepDuration) {
    while (PlayfieldShell::FadeAlpha && PlayfieldShell::FadeAlpha() > 0.01f) {
        co_yield Engine::WaitSeconds{0.1f};
    }
    // Half the time is spent resting and half moving: the animation runs during the second wait.
    const float half = stepDuration / 2;
    for (int i = 0; i < steps; ++i) {
        co_yield Engine::WaitSeconds{half};
        StepReplay(+1, half, i + 1 == steps);
        co_yield Engine::WaitSeconds{half};
    }
}

// The message is taken by value because the coroutine can outlive the caller's argument.
Engine::Routine GameLoop::CoWaitForAnimationAndBroadcast(std::string msg) {
    while (IsAnyPieceAnimationRunning()) {
        co_yield Engine::WaitSeconds{0.1f};
    }
    QxMessenger::Broadcast(msg);
}

Engine::Routine GameLoop::CoShowEndAfterReplay() {
    const int board = setupCount;
    while (IsAnyPieceAnimationRunning()) {
        co_yield Engine::WaitSeconds{0.1f};
    }
    // During the wait another board may have been set up, or the player may have stepped back into
    // the replay; in both cases the end is not shown.
    if (board == setupCount && !isReplayActive) {
        CheckGameFinishedAndShowEnd();
    }
}
