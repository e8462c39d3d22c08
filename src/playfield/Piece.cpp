/*
 * Draws one piece and carries it from square to square. The drag preview moves only the renderer's
 * local offset, while an animation moves the object itself. AnimateTo() replaces whatever
 * animation is running and sets IsInGame at once, but Pos changes only on arrival, so until then
 * the piece is still found on its old square.
 */
#include "playfield/Piece.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "kit/QxSceneObjectExtension.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

/// One step of critically damped smoothing towards `target`, which never overshoots it.
Engine::Vec3 SmoothDamp(Engine::Vec3 current, Engine::Vec3 target, Engine::Vec3& velocity, float smoothTime,
                        float delta) {
    const float omega = 2 / std::max(0.0001f, smoothTime);
    const float x = omega * delta;
    // Approximates exp(-x). With smoothTime 0.1 and delta 0.02, omega is 20, x is 0.4 and decay
    // about 0.67; from rest at distance 1 the step ends at about 0.94.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const Engine::Vec3 change = current - target;
    const Engine::Vec3 temp = (velocity + omega * change) * delta;
    velocity = (velocity - omega * temp) * decay;
    Engine::Vec3 next = target + (change + temp) * decay;
    // A positive product means that next lies beyond the target as seen from current. It is then
    // put on the target, which makes the velocity zero.
    if (glm::dot(target - current, next - target) > 0) {
        next = target;
        velocity = (next - target) / std::max(delta, 0.0001f);
    }
    return next;
}

} // namespace

void Piece::OnCreated() {
    shadow = QxSceneObjectExtension::FindChildByNameDeep(Object(), "shadow");
}

void Piece::Update() {
    if (!Renderer) {
        return;
    }
    Renderer->Color = IsPlayer0 ? ColorPlayer0 : ColorPlayer1;
    if (shadow && shadow->IsActive() != isFlying) {
        shadow->SetActive(isFlying);
    }
    Engine::Vec3& offset = Renderer->Object().Transform.LocalPosition;
    offset = IsPreviewSmooth ? SmoothDamp(offset, PreviewOffset, previewVel, PreviewSmoothTime, Engine::Time::Delta())
                             : PreviewOffset;
}

// Leaves the object where it is, with its old Pos, so the caller has to place it or start a new
// animation.
void Piece::StopAnimation() {
    IsAnimating = false;
    for (const Engine::Tween& tween : tweens) {
        tween.Stop();
    }
    tweens.clear();
    StopRoutines();
}

void Piece::ResetOffsetToWorldPos() {
    if (!Renderer) {
        return;
    }
    // Read before the offset is cleared. The object then takes over the place where the piece was
    // seen, so a dragged piece starts its move from there without a jump.
    const Engine::Vec3 seen = Renderer->Object().Transform.Position();
    Renderer->Object().Transform.LocalPosition = Engine::Vec3(0);
    PreviewOffset = Engine::Vec3(0);
    Object().Transform.SetPosition(seen);
}

void Piece::AnimateTo(Vector2i pos, Engine::Vec3 worldPos, bool isOut, float initialWait, float duration) {
    StopAnimation();
    IsInGame = !isOut;
    // A hidden piece that stays out needs no animation and is only put on its square.
    if (!Object().IsActiveInHierarchy() && isOut) {
        isFlying = false;
        Pos = pos;
        Object().Transform.SetPosition(worldPos);
        return;
    }
    const Engine::Vec3 scale = Object().Transform.LocalScale;
    // Read before SetActive(), which would hide that the piece was off. Full scale gives 3; a
    // shrink stopped at 0.5 gives 0.75 and counts as out, so the piece grows again.
    const bool wasOut = !Object().IsActiveInHierarchy() || glm::dot(scale, scale) < 1;
    Object().SetActive(true);
    StartRoutine(CoAnimateTo(pos, worldPos, wasOut, isOut, initialWait, duration));
}

Engine::Routine Piece::CoAnimateTo(Vector2i pos, Engine::Vec3 worldPos, bool wasOut, bool isOut, float initialWait,
                                   float duration) {
    IsAnimating = true;
    ResetOffsetToWorldPos();
    if (initialWait > 0) {
        co_yield Engine::WaitSeconds{initialWait};
    }
    if (wasOut && !isOut) {
        // Shown at once, as a replay shows the board before a turn: it grows on its square, not where it went out.
        if (duration <= 0) {
            Object().Transform.SetPosition(worldPos);
        }
        const Engine::Tween grow = Engine::Tween::LocalScale(Object(), Engine::Vec3(1), 0.3f);
        tweens.push_back(grow);
        co_yield grow;
    }
    if (duration > 0) {
        const Engine::Tween move = Engine::Tween::Position(Object(), worldPos, duration);
        tweens.push_back(move);
        co_yield move;
    }
    // Reached with or without a slide, so a duration of 0 places the piece here. An interrupted
    // animation does not get this far and keeps the old Pos.
    isFlying = false;
    Pos = pos;
    Object().Transform.SetPosition(worldPos);
    if (!isOut) {
        tweens.clear();
        IsAnimating = false;
        co_return;
    }
    // A piece going out shrinks after it has reached its square, and IsAnimating stays set
    // meanwhile so that HideManager does not switch it off early.
    const Engine::Tween shrink = Engine::Tween::LocalScale(Object(), Engine::Vec3(0), 0.3f);
    tweens.push_back(shrink);
    co_yield shrink;
    tweens.clear();
    IsAnimating = false;
    Object().SetActive(false);
}
