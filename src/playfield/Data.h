#pragma once

#include "backend/GameState.h"
#include "backend/RunningGame.h"
#include "config/TutorialState.h"
#include "engine/core/Promise.h"
#include "kit/QxSingleton.h"
#include "rules/Vector2i.h"

#include <optional>
#include <string>
#include <vector>

/// The match open on the play screen, and how to open it. The lobby and the tutorial write its fields before they
/// show the play screen; it is filled anew for every match and never cleared.
class Data : public QxSingletonManuallyCreated<Data> {
public:
    /// None while no match is open.
    std::optional<Tovaro::RunningGame> TovaroRunningGame;
    Tovaro::GameState TovaroGameState;
    /// Plays the opponent's last turns again when the match opens.
    bool ShowReplay = false;
    /// Once a match has been put here.
    bool HasData = false;
    bool IsTutorialActive = false;
    std::string ActiveTutorialStateId;
    std::optional<Tutorial::State> ActiveTutorialState;
    /// The confirm and replay buttons then behave as if a turn were still to be confirmed.
    bool HasUncommitedTurnInTutorial = false;
    /// Only the squares and pieces listed below then respond to the player.
    bool IsPlayfieldLocked = false;
    std::vector<Vector2i> UnlockedFields;
    std::vector<Vector2i> UnlockedPieces;
    /// Below 0, the match opens that many steps into its replay before the last turn group.
    int StartAtReplayIdxOffset = 0;

    /// Replaces `TovaroRunningGame` by the backend's record of the same match; the stored state stays. During a
    /// tutorial a match that the backend does not list keeps its record.
    Engine::Promise<> ReloadRunningGame();
};
