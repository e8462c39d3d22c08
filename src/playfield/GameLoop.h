#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Gizmos.h"
#include "kit/QxSingleton.h"
#include "playfield/Cell.h"
#include "playfield/Piece.h"
#include "rules/Gameplay.h"
#include "rules/Outcome.h"
#include "rules/Turn.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The board controller of the play screen: it owns the rules driver of the open match, the views of its squares
/// and pieces, the turns made but not yet confirmed, and the replay of the match. It turns drags into shoves,
/// confirms or undoes a group of turns and steps through the replay, on the buttons' messages "ui.game.confirm",
/// "ui.game.undo", "ui.replay.left" and "ui.replay.right".
///
/// Square (x, y) stands at `AxisX * x + AxisY * y` in the controller's space; its views are the controller's children.
class GameLoop : public QxSingletonManuallyCreated<GameLoop>, public Engine::GizmoSource {
public:
    enum class LockMode { PIECE, FIELD };

    struct ReplayStep {
        VornCore::Turn Turn;
        /// The board just before the turn.
        VornCore::GameState PreTurnState;
    };

    /// Every turn of the match, each with the board before it; the live state follows the last step.
    struct Replay {
        std::vector<ReplayStep> Steps;

        Replay() = default;
        Replay(const VornCore::GameState& initialState, std::span<const VornCore::TurnGroup> history,
               const std::array<std::shared_ptr<Tovaro::Player>, 2>& players);
    };

    static constexpr std::array<Vector2i, 8> FindNearestByAngle_dirs{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

    Engine::Vec3 AxisX{1, 0, 0};
    Engine::Vec3 AxisY{0, 1, 0};
    /// The templates in use, chosen at each set-up from those below.
    Engine::Template PrefabCell;
    Engine::Template PrefabCellBlocker;
    Engine::Template PrefabPiece;
    Engine::Template PrefabCell0Local;
    Engine::Template PrefabPiece0Local;
    /// When player 0 is not local.
    Engine::Template PrefabCell1Local;
    Engine::Template PrefabPiece1Local;
    /// The arrows of the best-turn overlay.
    Engine::Color ColorAiBest;
    Engine::Color ColorAiSecond;
    std::vector<Engine::Ref<Cell>> cells;
    /// The view at index i stands for the piece at index i of the rules state.
    std::vector<Engine::Ref<Piece>> pieces;
    VornCore::Gameplay _gameplay;
    /// The turns made since the last confirmation.
    std::optional<VornCore::TurnGroup> uncommittedTurn;
    bool isDragging = false;
    Vector2i dragStart;
    /// The window's size and place on the desktop as the drag began.
    Engine::Vec2 dragScreenSize{0};
    glm::ivec2 dragScreenOrigin{0};
    bool isDraggingPossible = true;
    /// How far the pressed piece follows the pointer when its line can move, and when it cannot.
    float DragPreviewRadius = 0;
    float DragPreviewRadiusBlocked = 0;
    /// How far the rest of a movable line leans the way of the drag.
    float ChainPreviewRadius = 0;
    /// One piece's shove, and the unit of the stagger between the pieces of a line.
    float MoveToTargetDuration = 0;
    /// Undo's animation, and that of a replay step the player asks for.
    float ReplayDuration = 0;
    /// Each turn of the replay that plays by itself as a match opens: the board before it stays for half of this, then
    /// the turn moves for the other half, slowly enough to be followed.
    float ReplayTurnDuration = 0;
    bool isEverybodyInGame = false;
    /// The last end check, from the local player's side.
    bool isWinner = false;
    bool isLooser = false;
    VornCore::WinReason winReason = VornCore::WinReason::Timeout;
    /// The next move spends an extra move; the extra-move button sets it.
    bool isExtra = false;
    bool isReplayActive = false;
    int replayTargetTurnIdx = 0;
    Replay replay;

    /// Makes `gameState` the board's state and rebuilds the board. Starts a new match for the driver: what it could
    /// undo is forgotten.
    void SetGameState(const VornCore::GameState& initialGameState, std::vector<VornCore::TurnGroup> history,
                      const VornCore::GameState& gameState, const std::optional<VornCore::TurnGroup>& lastTurnGroup,
                      bool showReplay, int startAtReplayIdxOffset, bool _isEverybodyInGame);
    const VornCore::GameState& GetGameState() const { return _gameplay.State; }
    /// The session user's player id, or "me" without a session.
    static std::string MePlayerId();
    bool IsLocalPlayer(const std::shared_ptr<Tovaro::Player>& player) const;
    void SetLocalPlayers(std::vector<std::shared_ptr<Tovaro::Player>> players) {
        _gameplay.LocalPlayers = std::move(players);
    }
    Engine::Vec3 ToWorld(Vector2i pos) const;
    /// In the controller's own space: a view's local position.
    Engine::Vec3 ToLocal(Vector2i pos) const;
    /// The board's box in world space; empty without a board.
    Engine::Bounds AABB() const;
    /// Outlines the board's box in the developer's mode.
    void DrawGizmos() override;
    void ClearPlayfield();
    /// The board as the views show it, in the digits of a map text, from the top row down.
    std::string DumpPlayfield(std::string_view text) const;
    /// The server's verdict when it calls the match finished, else the rules' verdict on the board.
    void CheckFinishedExternAndIntern(bool& isFinished, bool& isWinner, bool& isLooser);

    static Vector2i FindNearestByAngle(Engine::Vec2 v);
    /// Preview only: the run rule, without blockers or the board's edge.
    static bool CanMoveLine(std::span<const Engine::Ref<Piece>> line);
    bool IsAnyPieceAnimationRunning() const;
    /// Counts the boards set up. A listener of a move's or a button's message may set up the next board, the
    /// tutorial's next step, and the rest of that move or press then belongs to a board that is gone.
    int SetupCount() const { return setupCount; }

private:
    void Start() override;
    void Update() override;

    /// The driver of a new match or step, with nothing to undo.
    void StartAfresh(VornCore::GameState state);

    // Input and moves.
    bool IsLocked(Vector2i pos, LockMode mode) const;
    /// Who moves now on this device: the player to move when that one is local, else the session's user.
    std::string MoverId() const;
    std::vector<Engine::Ref<Piece>> PiecesInDir(Vector2i pos, Vector2i dir) const;
    /// The view of the piece in the game on that square, if any.
    Engine::Ref<Piece> PieceViewAt(Vector2i pos) const;
    /// False beyond the board's edge and on a hole.
    bool HasCellAt(Vector2i pos) const;
    bool IsBlockerAt(Vector2i pos) const;
    void OnDragStart(Vector2i pos);
    void OnDragStop();
    /// Ends a drag without a move, as a refused press does.
    void CancelDrag();
    void ResetAllPieces();
    bool IsInitialMassSuicide() const;
    Engine::Routine CoMove(Vector2i pos, Vector2i dir, bool isExtraMove);
    void AnimateToState(const VornCore::GameState& state, float duration);
    /// Stops every animation and puts each view on its rules piece.
    void SnapToState();

    // Confirm, undo and match end.
    void DoConfirm();
    void DoUndo();
    /// Takes the turns made since the last confirmation back off the rules.
    void DropUncommittedTurn();
    /// Moves the views to the state that the undo restored, as a replay step does.
    void UndoAnimation(const VornCore::GameState& state);
    void Reset();
    bool CheckGameFinishedAndShowEnd();
    void TrackResults();

    // Replay.
    void StartReplayAtSetup(std::span<const VornCore::TurnGroup> history, bool showReplay, int offset);
    void DoForceReplay(int idx);
    void DoReplayNavigate(int change, bool isQuick);
    /// Moves the replay by `change` steps, animated over `duration`; "replay-finished" follows once the pieces rest,
    /// if `isAnnounced`.
    void StepReplay(int change, float duration, bool isAnnounced);
    Engine::Routine CoShowReplay(int steps, float stepDuration);
    Engine::Routine CoWaitForAnimationAndBroadcast(std::string msg);
    /// The end check that the set-up left to the end of its replay, once the pieces rest.
    Engine::Routine CoShowEndAfterReplay();

    // Debug overlays.
    void ShowBestTurns();
    void ShowDistances();

    /// A confirmation is on its way: a second press waits for its answer.
    bool isSending = false;
    /// The stored turns of the match as it was opened.
    std::size_t storedTurnCount = 0;
    int setupCount = 0;
    /// The set-up replays the last turn before the result is shown.
    bool isEndShownAfterReplay = false;
};
