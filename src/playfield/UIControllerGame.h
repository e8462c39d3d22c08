#pragma once

#include "engine/core/Color.h"
#include "engine/core/Connection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kit/QxSingleton.h"
#include "playfield/UIPiecesTableAnimated.h"
#include "rules/GameState.h"
#include "rules/Gameplay.h"

/// The head-up counters of the play screen and its extra-move button. "0" is the local side (the first local
/// player), "1" the other side, whatever their seats.
///
/// The counters follow "state.update" and "state.update.replay", so a replay shows the counters of the step shown.
/// Every frame they fill the four rows, show the extra-move button while it may be used, and label the confirm
/// button. While an extra move is being made outside the tutorial, the local side's rows already show it spent.
class UIControllerGame : public QxSingletonManuallyCreated<UIControllerGame> {
public:
    /// Extra moves held.
    int CountFull0 = 0;
    /// Unfilled extra-move slots: the limit less those held.
    int CountEmpty0 = 0;
    /// Lost pieces whose extra move is spent: those out of the game less the extra moves held.
    int CountCrossed0 = 0;
    int CountFull1 = 0;
    int CountEmpty1 = 0;
    int CountCrossed1 = 0;
    bool CanUseExtraMove = false;

    // Set in the scene.
    /// The confirm button's label; may be none.
    Engine::Ref<Engine::Label> ConfirmText;
    /// Lost pieces and extra moves of the local side, then of the other side.
    Engine::Ref<UIPiecesTableAnimated> Pieces0Left;
    Engine::Ref<UIPiecesTableAnimated> Pieces0Right;
    Engine::Ref<UIPiecesTableAnimated> Pieces1Left;
    Engine::Ref<UIPiecesTableAnimated> Pieces1Right;
    /// Its clicks run `DoUseExtraTurn` from the start on, so the scene binds nothing; its object is shown only while an
    /// extra move may be started.
    Engine::Ref<Engine::Button> ButtonExtraMoves;
    /// The icons of the local and the other side.
    Engine::Color Color0;
    Engine::Color Color1;

    /// The counters as `state` shows them, and whether an extra move may be started now.
    void Refresh(const VornCore::Gameplay& gameplay, const VornCore::GameState& state);
    void Refresh(const VornCore::Gameplay& gameplay) { Refresh(gameplay, gameplay.State); }

    /// Fills one row: `full` extra moves, then `empty` slots, then the lost pieces, which fold into one counted icon
    /// once there are `crossedLimit` of them (never, for a limit of 0 or less). Right to left unless `isFromLeft`.
    static void SetupPieces(UIPiecesTableAnimated& table, Engine::Color color, int empty, int crossed, int full,
                            bool isFromLeft, int crossedLimit);

    /// The next move of the local player spends an extra move. Broadcasts "on-extra-move". Does nothing unless
    /// `CanUseExtraMove`, since a press may arrive after the chance has gone.
    void DoUseExtraTurn();

private:
    void Start() override;
    void Update() override;

    Engine::Connection extraMoveClicked;
};
