/*
 * Runs animations from a list of shared states: making a `Tween` appends one, and `Advance` steps
 * those whose target is alive and erases the rest. A null `Target` is the one sign that a tween is
 * over, whether it finished, was stopped or lost its target.
 */
#include "engine/core/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/TweenRunner.h"

#include <glm/common.hpp>

#include <algorithm>
#include <utility>

namespace Engine {

using Detail::TweenRunner;
using Detail::TweenState;

namespace {

float Eased(Ease ease, float t) {
    const float left = 1 - t;
    switch (ease) {
    case Ease::CubicIn:
        return t * t * t;
    case Ease::QuartIn:
        return t * t * t * t;
    case Ease::QuartOut:
        return 1 - left * left * left * left;
    case Ease::Linear:
        break;
    }
    return t;
}

void Step(TweenState& tween) {
    // This also keeps a tween of zero seconds away from the division below, as its end is reached
    // at once.
    if (!Time::HasReached(tween.StartTime + tween.Seconds)) {
        tween.Apply(Eased(tween.Easing, static_cast<float>((Time::Now() - tween.StartTime) / tween.Seconds)));
        return;
    }
    tween.Apply(1);
    // Cleared before the completion runs, which therefore finds this tween no longer running.
    tween.Target = nullptr;
    if (const auto completion = std::exchange(tween.Completion, nullptr)) {
        Log::Guard(completion);
    }
}

} // namespace

void TweenRunner::Advance() {
    // Tweens that a completion starts wait for the next frame, so a chain of instant ones cannot hold this one up.
    auto tween = Tweens.begin();
    // The count is taken before any step, and new tweens join at the end. The held iterator must
    // survive such a `push_back`, so the container has to keep its iterators valid.
    for (std::size_t left = Tweens.size(); left > 0; --left) {
        if ((*tween)->Target) {
            Step(**tween);
        }
        tween = (*tween)->Target ? std::next(tween) : Tweens.erase(tween);
    }
}

bool TweenRunner::IsAnyRunning() const {
    // Ended tweens stay listed until the next `Advance`, so a list with entries proves nothing by
    // itself.
    return std::ranges::any_of(Tweens, [](const auto& tween) { return bool(tween->Target); });
}

Tween::Tween(Referable& target, float seconds, Ease ease, std::function<void(float)> apply)
    : state(std::make_shared<TweenState>(TweenState{target, Time::Now(), seconds, ease, std::move(apply)})) {
    TweenRunner::Current().Tweens.push_back(state);
}

Tween Tween::Position(SceneObject& target, Vec3 to, float seconds, Ease ease) {
    // The captured reference is used only while the target lives. Each step sets a world position,
    // so a parent that moves meanwhile does not carry the object along.
    return {target, seconds, ease, [&transform = target.Transform, from = target.Transform.Position(), to](float t) {
                transform.SetPosition(glm::mix(from, to, t));
            }};
}

Tween Tween::LocalScale(SceneObject& target, Vec3 to, float seconds, Ease ease) {
    return {target, seconds, ease, [&transform = target.Transform, from = target.Transform.LocalScale, to](float t) {
                transform.LocalScale = glm::mix(from, to, t);
            }};
}

void Tween::StopAll(const Referable& target) {
    for (const auto& tween : TweenRunner::Current().Tweens) {
        if (tween->Target.Get() == &target) {
            // Only marked here, since erasing could invalidate the iterator of an `Advance` whose
            // completion made this call.
            tween->Target = nullptr;
        }
    }
}

bool Tween::IsRunning() const {
    return state && state->Target;
}

void Tween::Stop() const {
    if (state) {
        state->Target = nullptr;
    }
}

Tween Tween::OnComplete(std::function<void()> action) const {
    // On a tween that is over the action is dropped, not called; on a running one it replaces any
    // earlier action.
    if (IsRunning()) {
        state->Completion = std::move(action);
    }
    return *this;
}

} // namespace Engine
