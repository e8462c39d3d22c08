/*
 * Sets up the board of a match and answers questions about its geometry. SetGameState replaces the
 * rules state, destroys the old views, makes new ones from templates, announces the state and at
 * last hands over to the replay. The state in _gameplay leads and the views follow it: pieces
 * matches the state's piece list by index, while cells are found by their Pos. The local players
 * must be set before SetGameState, since they decide which templates it uses.
 */
#include "playfield/GameLoop.h"

#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "kit/QxMessenger.h"
#include "playfield/ArrowManager.h"
#include "rules/Parser.h"
#include "rules/VornAi.h"

#include <fmt/format.h>

#include <algorithm>

using VornCore::FieldType;

void GameLoop::SetGameState(const VornCore::GameState& initialGameState, std::vector<VornCore::TurnGroup> history,
                            const VornCore::GameState& gameState,
                            const std::optional<VornCore::TurnGroup>& lastTurnGroup, bool showReplay,
                            int startAtReplayIdxOffset, bool _isEverybodyInGame) {
    // Raised before the old board goes, so that work begun on that board can tell from SetupCount
    // that it has been replaced.
    ++setupCount;
    ClearPlayfield();
    isDragging = false;
    isExtra = false;
    isSending = false;
    isDraggingPossible = true;
    uncommittedTurn.reset();
    isEverybodyInGame = _isEverybodyInGame;
    // Undo must not bring back a position of an earlier match or step.
    StartAfresh(gameState);
    storedTurnCount = history.size();

    replay = Replay(initialGameState, history, gameState.players);
    isReplayActive = false;

    const bool is0Local = IsLocalPlayer(gameState.players[0]);
    // Chosen anew at every set-up, as the local player's seat can differ between matches; the
    // blocker template serves both sides.
    PrefabCell = is0Local ? PrefabCell0Local : PrefabCell1Local;
    PrefabPiece = is0Local ? PrefabPiece0Local : PrefabPiece1Local;

    for (const VornCore::Field& square : gameState.Squares()) {
        // Holes get no view, so cells can have fewer entries than the board has squares.
        if (square.type == FieldType::Empty) {
            continue;
        }
        Engine::SceneObject& made =
            Engine::Scene::Instantiate(square.type == FieldType::Blocker ? PrefabCellBlocker : PrefabCell, Object());
        made.Transform.LocalPosition = ToLocal(square.pos);
        const Engine::Ref<Cell> cell = made.GetComponent<Cell>();
        if (!cell) {
            continue;
        }
        cell->Pos = square.pos;
        cell->IsFinish0 = square.type == FieldType::FinishPlayer0;
        cell->IsFinish1 = square.type == FieldType::FinishPlayer1;
        cell->IsBlocked = square.type == FieldType::Blocker;
        cells.push_back(cell);
    }
    for (const VornCore::Piece& rules : gameState.pieces) {
        Engine::SceneObject& made = Engine::Scene::Instantiate(PrefabPiece, Object());
        const Engine::Ref<Piece> piece = made.GetComponent<Piece>();
        // Pushed even when the template has no Piece, so that the index still matches
        // gameState.pieces.
        pieces.push_back(piece);
        made.Transform.LocalPosition = ToLocal(rules.pos);
        // A piece out of the game gets a view too, inactive and at scale 0, so that Reset can
        // bring it back after an undo without making a new one.
        made.Transform.LocalScale = Engine::Vec3(rules.isOutOfGame ? 0.0f : 1.0f);
        made.SetActive(!rules.isOutOfGame);
        if (piece) {
            piece->Pos = rules.pos;
            piece->IsPlayer0 = rules.owner == VornCore::Owner::Player0;
            piece->IsInGame = !rules.isOutOfGame;
        }
    }

    // The result waits until the replay of the last turn has shown how the match ended.
    isEndShownAfterReplay = showReplay && !replay.Steps.empty();
    if (isEndShownAfterReplay) {
        QxMessenger::Broadcast("ui.winlose.hide");
    } else {
        CheckGameFinishedAndShowEnd();
    }
    // The sticker picked goes with the turns under way, and a board that is set up has none.
    QxMessenger::Broadcast("ui.stickers.reset");
    QxMessenger::Broadcast("arrow.static.hide");
    QxMessenger::Broadcast("arrow.moving.hide");
    if (VornConfig::global.ShowAiBestTurn) {
        ShowBestTurns();
    }
    if (VornConfig::global.ShowDistances) {
        ShowDistances();
    }
    QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", _gameplay);
    if (lastTurnGroup && lastTurnGroup->Sticker && *lastTurnGroup->Sticker != "none") {
        QxMessenger::Broadcast<std::string>("ui.stickers.show", *lastTurnGroup->Sticker);
    }
    // Comes last, since the replay works on the views and steps prepared above.
    StartReplayAtSetup(history, showReplay, startAtReplayIdxOffset);
}

void GameLoop::StartAfresh(VornCore::GameState state) {
    VornCore::Gameplay fresh;
    fresh.State = std::move(state);
    // Without this the new driver would lose the players given to SetLocalPlayers, on which
    // IsLocalPlayer depends.
    fresh.LocalPlayers = std::move(_gameplay.LocalPlayers);
    _gameplay = std::move(fresh);
}

std::string GameLoop::MePlayerId() {
    return TApi::Session ? TApi::Session->Me.PlayerId() : "me";
}

bool GameLoop::IsLocalPlayer(const std::shared_ptr<Tovaro::Player>& player) const {
    if (!player || !_gameplay.LocalPlayers) {
        return false;
    }
    // Compared by id, not by pointer, so a second record of the same player counts as well.
    return std::ranges::any_of(*_gameplay.LocalPlayers,
                               [&](const auto& local) { return local && local->Id == player->Id; });
}

Engine::Vec3 GameLoop::ToLocal(Vector2i pos) const {
    return AxisX * static_cast<float>(pos.x) + AxisY * static_cast<float>(pos.y);
}

Engine::Vec3 GameLoop::ToWorld(Vector2i pos) const {
    return Object().Transform.TransformPoint(ToLocal(pos));
}

Engine::Bounds GameLoop::AABB() const {
    const VornCore::GameState& state = _gameplay.State;
    if (!state.field) {
        return {};
    }
    const Engine::Vec3 size = AxisX * static_cast<float>(state.size.x) + AxisY * static_cast<float>(state.size.y);
    // Squares are centred on their positions, so the box starts half a square before the first
    // one. With unit axes, 8 by 8 squares and the controller at the origin, the centre is 4 - 0.5
    // = 3.5 and the box runs from -0.5 to 7.5.
    const Engine::Vec3 center = Object().Transform.Position() + size * 0.5f - Engine::Vec3(AxisX.x, AxisY.y, 0) * 0.5f;
    return {.Min = center - size * 0.5f, .Max = center + size * 0.5f};
}

void GameLoop::DrawGizmos() {
    const Engine::Bounds box = AABB();
    Engine::Gizmos::SetColor(Engine::Colors::Magenta);
    Engine::Gizmos::DrawWireCube(box.Center(), box.Max - box.Min);
}

void GameLoop::ClearPlayfield() {
    // The list is emptied before the first view is destroyed, so nothing reached from Destroy
    // finds a half-cleared list.
    for (const Engine::Ref<Cell>& cell : std::exchange(cells, {})) {
        if (cell) {
            Destroy(cell->Object());
        }
    }
    for (const Engine::Ref<Piece>& piece : std::exchange(pieces, {})) {
        if (piece) {
            Destroy(piece->Object());
        }
    }
}

std::string GameLoop::DumpPlayfield(std::string_view text) const {
    // The text supplies only the size; the digits come from the views.
    const Vector2i size = Parser::Load(text).Size;
    std::string dump;
    for (int y = size.y - 1; y >= 0; --y) {
        dump += '\n';
        for (int x = 0; x < size.x; ++x) {
            const auto cell = std::ranges::find_if(cells, [&](const auto& c) { return c && c->Pos == Vector2i{x, y}; });
            const bool finish0 = cell != cells.end() && (*cell)->IsFinish0;
            const bool finish1 = cell != cells.end() && (*cell)->IsFinish1;
            const Engine::Ref<Piece> piece = PieceViewAt({x, y});
            const int side = !piece ? 0 : piece->IsPlayer0 ? 1 : 2;
            const int finish = finish1 ? 2 : finish0 ? 1 : 0;
            // Digits: 0 to 2 on other squares, 3 to 8 on finish squares, by finish and then by piece.
            dump += static_cast<char>('0' + (finish == 0 ? side : 2 + finish + (side == 0 ? 0 : 2 * side)));
        }
    }
    return dump;
}

void GameLoop::ShowBestTurns() {
    const auto best = VornCore::VornAi::PickBestTurn(_gameplay, VornCore::AIType::AgDefSprinter);
    if (!best) {
        return;
    }
    const auto arrow = [this](int idx, const VornCore::Turn& turn, Engine::Color color) {
        const Engine::Vec3 from = ToWorld(turn.pos);
        const Engine::Vec3 to = ToWorld(turn.pos + turn.dir);
        QxMessenger::Broadcast<ArrowManager::Info>("arrow.static.show", ArrowManager::Info(idx, from, to, color));
    };
    arrow(0, *best, ColorAiBest);
    const int playerIdx = _gameplay.State.GetPlayerIdx(_gameplay.State.activePlayer);
    // The second arrow needs at least 1 in x() of the extra moves, and even then about one call in
    // four leaves it out.
    if (_gameplay.State.GetExtraMoves(playerIdx).x() < 1 || Engine::Random::Range(0.0f, 1.0f) > 0.75f) {
        return;
    }
    // The best turn is tried on a copy, so looking for the follow-up leaves the match itself
    // untouched.
    VornCore::Gameplay after = _gameplay;
    after.State.ApplyTurn(*best);
    if (const auto second = VornCore::VornAi::PickBestTurn(after, VornCore::AIType::AgDefSprinter)) {
        arrow(1, *second, ColorAiSecond);
    }
}

void GameLoop::ShowDistances() {
    const VornCore::GameState& state = _gameplay.State;
    state.PrepareGoalDistances();
    for (const Engine::Ref<Cell>& cell : cells) {
        if (cell && state.IsOnBoard(cell->Pos)) {
            const VornCore::Field square = state.GetField(cell->Pos.x, cell->Pos.y);
            cell->SetText(fmt::format("{} | {}", square.goalDistPlayer0, square.goalDistPlayer1));
        }
    }
}
