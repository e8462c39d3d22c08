/*
 * Turns the pointer into moves on the board and plays those moves. Each frame Update() casts the
 * pointer onto the board's plane, starts a drag when the rules allow the piece, leans the pushed
 * line towards the pointer, and on release starts CoMove(). CoMove() checks the turn, applies it
 * to _gameplay at once and only then sends the views after it, so for a while the rules are ahead
 * of what is seen. A view's Pos keeps the old square until its animation ends, and SnapToState()
 * closes that gap before a new drag or shove reads the views.
 */
#include "config/VornConfig.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/PlayfieldShell.h"
#include "rules/VornAi.h"

#include <algorithm>
#include <cmath>

namespace {

/// Halves go to the even neighbour.
int RoundToSquare(float coordinate) {
    return static_cast<int>(std::nearbyint(coordinate));
}

} // namespace

// The listeners are registered with this object as owner. Both replay buttons pass false for
// isQuick, so their steps are animated over ReplayDuration.
void GameLoop::Start() {
    QxSingletonManuallyCreated::Start();
    isDraggingPossible = true;
    QxMessenger::AddListener("ui.game.confirm", this, [this] { DoConfirm(); });
    QxMessenger::AddListener("ui.game.undo", this, [this] { DoUndo(); });
    QxMessenger::AddListener("ui.replay.left", this, [this] { DoReplayNavigate(-1, false); });
    QxMessenger::AddListener("ui.replay.right", this, [this] { DoReplayNavigate(+1, false); });
    QxMessenger::AddListener<const VornCore::GameState&>(
        "undo.animation", this, [this](const VornCore::GameState& state) { UndoAnimation(state); });
}

void GameLoop::Update() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (isReplayActive || !camera) {
        return;
    }
    // A window resized or moved under the held pointer would read the rest of the drag against another board, and
    // its release as a move that was never shown.
    if (isDragging && (Engine::Screen().Size() != dragScreenSize || Engine::Screen().Origin != dragScreenOrigin)) {
        CancelDrag();
    }
    const Engine::Vec2 pointer = Engine::Input::MousePosition();
    const Engine::Ray ray = camera->ScreenPointToRay(pointer);
    const Engine::Vec3 local = Object().Transform.InverseTransformPoint(ray.Origin);
    // The difference of two transformed points gives the ray's direction in the board's own space.
    // From local (1, 2, -10) with forward (0, 0, 1) the plane is met at (1, 2, 0). A ray nearly
    // parallel to the plane would divide by almost zero, so its origin is used as it is.
    const Engine::Vec3 forward = Object().Transform.InverseTransformPoint(ray.PointAt(1)) - local;
    // Where the ray meets the board's plane.
    const Engine::Vec3 l = std::abs(forward.z) > 1e-6f ? local - forward * (local.z / forward.z) : local;
    const Vector2i s{RoundToSquare(l.x / AxisX.x), RoundToSquare(l.y / AxisY.y)};

    Engine::Vec3 v = Engine::Vec3(l.x, l.y, 0) - ToLocal(dragStart);
    // The squared length is compared, so the limit is half a unit. With v at (0.6, 0.2) the square
    // is 0.40 and the angle picks the direction; with (0.3, 0.1) it is 0.10 and the step between
    // the squares does. That step is zero while the pointer is over the start square, which a
    // release takes as no move.
    const Vector2i d = glm::dot(v, v) > 0.25f ? FindNearestByAngle({v.x, v.y}) : (s - dragStart).Sign();
    const Vector2i t = dragStart + d;

    // Asking the interface lays it out, so it is asked only about a press.
    const bool isPress = isDraggingPossible && Engine::Input::WentDown(Engine::Key::Mouse0);
    if (isPress && !(PlayfieldShell::IsOverInterface && PlayfieldShell::IsOverInterface(pointer))) {
        // The field is tested first, so the rules are not asked about a state without one. A press
        // that fails any of these tests also drops a drag still under way.
        if (_gameplay.State.field && !IsLocked(s, LockMode::PIECE) &&
            VornCore::Gameplay::CanMovePieceAt(_gameplay.State, MoverId(), s, isExtra, _gameplay.LocalPlayers)) {
            if (IsAnyPieceAnimationRunning()) {
                SnapToState();
            }
            isDragging = true;
            dragStart = s;
            dragScreenSize = Engine::Screen().Size();
            dragScreenOrigin = Engine::Screen().Origin;
            OnDragStart(s);
        } else {
            CancelDrag();
        }
    } else if (isDragging && Engine::Input::WentUp(Engine::Key::Mouse0)) {
        isDragging = false;
        OnDragStop();
        // The start square's lock was tested at the press, so only the target's is left. Whether
        // the turn itself is valid is decided in CoMove().
        if (d != Vector2i::zero && !IsLocked(t, LockMode::FIELD)) {
            StartRoutine(CoMove(dragStart, d, isExtra));
        } else {
            ResetAllPieces();
        }
    }

    // This runs before the early return below, so the frame that ends a drag also takes the mark
    // off its target cell.
    for (const Engine::Ref<Cell>& cell : cells) {
        if (cell) {
            cell->IsMarked = isDragging && cell->Pos == t;
        }
    }
    if (!isDragging) {
        return;
    }
    v = Engine::Vec3(l.x, l.y, 0) - ToLocal(dragStart);
    // The line may be empty. CanMoveLine() then gives false, which keeps line.back() below from
    // being reached.
    const std::vector<Engine::Ref<Piece>> line = PiecesInDir(dragStart, d);
    // A blocker ahead of the line stops it, as the rules will: the line does not lean towards it.
    const bool movable = CanMoveLine(line) && !IsBlockerAt(line.back()->Pos + d);
    for (const Engine::Ref<Piece>& piece : pieces) {
        if (!piece || !piece->Object().IsActiveInHierarchy()) {
            continue;
        }
        if (piece->IsInGame && piece->Pos == dragStart) {
            piece->isFlying = true;
            // The held piece follows the pointer no further than the radius, which depends on
            // whether the line can move. The pieces pushed by it lean by a fixed amount along d
            // instead.
            piece->PreviewOffset = Engine::Normalized(v) *
                                   std::min(glm::length(v), movable ? DragPreviewRadius : DragPreviewRadiusBlocked);
        } else if (movable && std::ranges::find(line, piece) != line.end()) {
            piece->PreviewOffset = Engine::Normalized(Engine::Vec3(d.x, d.y, 0)) * ChainPreviewRadius;
            piece->isFlying = true;
        } else {
            piece->PreviewOffset = Engine::Vec3(0);
            piece->isFlying = false;
        }
    }
}

Vector2i GameLoop::FindNearestByAngle(Engine::Vec2 v) {
    Vector2i nearest = FindNearestByAngle_dirs[0];
    // Starts above 180 degrees, the widest angle between two vectors, so the first direction
    // compared can win. On a tie the earlier direction in the table stays.
    float least = 181;
    for (const Vector2i dir : FindNearestByAngle_dirs) {
        const float angle = Engine::Angle({dir.x, dir.y, 0}, {v.x, v.y, 0});
        if (angle < least) {
            least = angle;
            nearest = dir;
        }
    }
    return nearest;
}

// Without Data or with an unlocked playfield nothing is locked. Otherwise a square is locked
// unless it is in the list for this mode, so an empty list locks the whole board.
bool GameLoop::IsLocked(Vector2i pos, LockMode mode) const {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->IsPlayfieldLocked) {
        return false;
    }
    const std::vector<Vector2i>& unlocked = mode == LockMode::PIECE ? data->UnlockedPieces : data->UnlockedFields;
    return std::ranges::find(unlocked, pos) == unlocked.end();
}

// When both sides play at this device the mover is whichever of them is active. If the active
// player is not local, or has no id, the answer is this device's own player.
std::string GameLoop::MoverId() const {
    const auto& active = _gameplay.State.activePlayer;
    return active && active->Id && IsLocalPlayer(active) ? *active->Id : MePlayerId();
}

Engine::Ref<Piece> GameLoop::PieceViewAt(Vector2i pos) const {
    const auto found = std::ranges::find_if(pieces, [&](const Engine::Ref<Piece>& piece) {
        return piece && piece->IsInGame && piece->Object().IsActiveInHierarchy() && piece->Pos == pos;
    });
    return found == pieces.end() ? nullptr : *found;
}

std::vector<Engine::Ref<Piece>> GameLoop::PiecesInDir(Vector2i pos, Vector2i dir) const {
    std::vector<Engine::Ref<Piece>> line;
    // The walk includes pos itself and ends at the first square without a view. A zero dir, which
    // Update() passes while the pointer rests on the start square, finds the same piece again and
    // again; the size limit then ends the loop.
    for (Vector2i p = pos; line.size() <= cells.size(); p = p + dir) {
        const Engine::Ref<Piece> piece = PieceViewAt(p);
        if (!piece) {
            break;
        }
        line.push_back(piece);
    }
    return line;
}

bool GameLoop::CanMoveLine(std::span<const Engine::Ref<Piece>> line) {
    if (line.empty()) {
        return false;
    }
    std::vector<int> runs{1};
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i]->IsPlayer0 == line[i - 1]->IsPlayer0) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    // Each run of one side's pieces must be longer than the run it pushes. Two own pieces against
    // one give {2, 1} and move; one against one gives {1, 1} and is stuck, as is {2, 1, 1}, where
    // the last pair is equal. A single run has nothing to compare and moves.
    return std::ranges::adjacent_find(runs, std::less_equal<>()) == runs.end();
}

void GameLoop::OnDragStart(Vector2i pos) {
    if (!VornConfig::global.ShowAiScore) {
        return;
    }
    const VornCore::GameState& state = _gameplay.State;
    const VornCore::Piece* const piece = state.GetPieceAt(pos);
    if (piece == nullptr) {
        return;
    }
    // Each possible turn writes its score on the cell the piece would step to; turns that lead off
    // the board have no cell and are skipped. OnDragStop() clears the texts.
    for (const VornCore::Turn& turn :
         VornCore::VornAi::EnumPossibleTurns(state, _gameplay.LocalPlayers, *piece, state.activePlayer)) {
        const auto cell = std::ranges::find_if(cells, [&](const auto& c) { return c && c->Pos == pos + turn.dir; });
        if (cell != cells.end()) {
            (*cell)->SetText(VornCore::VornAi::EvaluateState(state, turn).debug);
        }
    }
}

void GameLoop::OnDragStop() {
    for (const Engine::Ref<Cell>& cell : cells) {
        if (cell && !cell->GetText().empty()) {
            cell->SetText("");
        }
    }
}

void GameLoop::CancelDrag() {
    isDragging = false;
    OnDragStop();
    ResetAllPieces();
}

// Puts the views back on their own Pos, not on the squares of the rules' state. After a turn has
// been applied the two can differ until the animations end.
void GameLoop::ResetAllPieces() {
    for (const Engine::Ref<Piece>& piece : pieces) {
        if (piece) {
            piece->PreviewOffset = Engine::Vec3(0);
            piece->Object().Transform.LocalPosition = ToLocal(piece->Pos);
            piece->isFlying = false;
        }
    }
}

// Applies only while not everybody is in the game. The count is taken before the new turn is
// applied, so a turn that takes a side from three to two still passes and the one after it is
// refused.
bool GameLoop::IsInitialMassSuicide() const {
    if (isEverybodyInGame) {
        return false;
    }
    const VornCore::GameState& state = _gameplay.State;
    return state.CountPieces(VornCore::Owner::Player0, false) < 3 ||
           state.CountPieces(VornCore::Owner::Player1, false) < 3;
}

bool GameLoop::HasCellAt(Vector2i pos) const {
    return std::ranges::any_of(cells, [&](const Engine::Ref<Cell>& cell) { return cell && cell->Pos == pos; });
}

bool GameLoop::IsBlockerAt(Vector2i pos) const {
    return std::ranges::any_of(
        cells, [&](const Engine::Ref<Cell>& cell) { return cell && cell->IsBlocked && cell->Pos == pos; });
}

bool GameLoop::IsAnyPieceAnimationRunning() const {
    return std::ranges::any_of(pieces, [](const Engine::Ref<Piece>& piece) { return piece && piece->IsAnimating; });
}

void GameLoop::SnapToState() {
    for (const Engine::Ref<Piece>& piece : pieces) {
        if (piece) {
            // Stopped before Reset(), so that no routine or tween goes on moving a view
            // afterwards.
            piece->StopAnimation();
        }
    }
    Reset();
}

Engine::Routine GameLoop::CoMove(Vector2i pos, Vector2i dir, bool isExtraMove) {
    // Listeners run inside the broadcasts and may set up another board. A changed setupCount shows
    // this, and the move, which belonged to the old board, is then given up.
    const int board = setupCount;
    QxMessenger::Broadcast("on-piece-moved");
    if (board != setupCount) {
        co_return;
    }
    const VornCore::Turn turn = VornCore::Turn::Create(_gameplay.State.activePlayer, pos, dir, isExtraMove);
    if (IsInitialMassSuicide() || !_gameplay.IsValidTurn(turn, true)) {
        QxMessenger::Broadcast("on-piece-moved-invalid");
        if (board == setupCount) {
            ResetAllPieces();
            isDraggingPossible = true;
        }
        co_return;
    }
    QxMessenger::Broadcast("on-piece-moved-valid");
    if (board != setupCount) {
        co_return;
    }
    isExtra = false;
    // Views of an earlier shove still on their way stand on their old squares; the rules are ahead of them.
    if (IsAnyPieceAnimationRunning()) {
        SnapToState();
    }
    // Read before ApplyTurn(), since afterwards the rules have these pieces on their new squares.
    // The views are still found by the old ones.
    std::vector<Vector2i> squares;
    for (const VornCore::Piece& piece : VornCore::Gameplay::PiecesInDir(_gameplay.State, pos, dir)) {
        squares.push_back(piece.pos);
    }
    if (!uncommittedTurn) {
        uncommittedTurn.emplace();
    }
    uncommittedTurn->turns.push_back(turn);
    _gameplay.ApplyTurn(turn, true);

    // The views are all gathered before the first AnimateTo(), which clears IsInGame on a piece
    // going out and so would hide it from PieceViewAt().
    std::vector<Engine::Ref<Piece>> line;
    for (const Vector2i square : squares) {
        if (const Engine::Ref<Piece> piece = PieceViewAt(square)) {
            line.push_back(piece);
        }
    }
    // Nothing in this coroutine yields, so the flag stays false beyond it only when the match
    // turns out to be finished.
    isDraggingPossible = false;
    for (std::size_t k = 1; k <= line.size(); ++k) {
        Piece& piece = *line[k - 1];
        const Vector2i to = piece.Pos + dir;
        const bool out = !HasCellAt(to);
        // The piece farthest ahead starts first and each one behind it starts as that one arrives.
        // In a line of three the waits are 7, 6 and 5 durations, with the 5 for the front piece.
        // From the eighth piece on the wait is zero or less, which AnimateTo() takes as no wait.
        const float wait = (8 - static_cast<float>(k)) * MoveToTargetDuration;
        piece.AnimateTo(to, ToWorld(to), out, wait, MoveToTargetDuration);
    }
    for (const Engine::Ref<Piece>& piece : pieces) {
        if (piece) {
            piece->PreviewOffset = Engine::Vec3(0);
        }
    }
    // The match is over: the board takes no more moves until this one is taken back. The views still stand on their
    // old squares, so the rules decide.
    if (_gameplay.CalculateOutcome().isFinished) {
        co_return;
    }
    // The shoved pieces are left to their animation, which would otherwise jump to its end.
    for (const Engine::Ref<Piece>& piece : pieces) {
        if (piece && std::ranges::find(line, piece) == line.end()) {
            piece->Object().Transform.LocalPosition = ToLocal(piece->Pos);
            piece->isFlying = false;
        }
    }
    isDraggingPossible = true;
}

// Views and rules are matched by index, so pieces must keep the order of state.pieces. Extra
// entries on either side are left alone. With a duration of 0 the views are placed without a
// slide.
void GameLoop::AnimateToState(const VornCore::GameState& state, float duration) {
    for (std::size_t i = 0; i < state.pieces.size() && i < pieces.size(); ++i) {
        const VornCore::Piece& rules = state.pieces[i];
        if (pieces[i]) {
            pieces[i]->AnimateTo(rules.pos, ToWorld(rules.pos), rules.isOutOfGame, 0, duration);
        }
    }
}
