#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

namespace Engine {

class SceneObject;

namespace Detail {
struct TweenState;
}

enum class Ease { Linear, CubicIn, QuartIn, QuartOut };

/// A handle to an animation, from the present value to a given one, in game time. The animation needs no handle to
/// go on, and ends without completing when its target is destroyed. A routine waits for it with `co_yield`.
class Tween {
public:
    static constexpr Ease DefaultEase = Ease::QuartIn;

    /// A handle to no animation.
    Tween() = default;

    /// In world space.
    static Tween Position(SceneObject& target, Vec3 to, float seconds, Ease ease = DefaultEase);
    static Tween LocalScale(SceneObject& target, Vec3 to, float seconds, Ease ease = DefaultEase);

    /// Any float field: `Tween::Property(group, &CanvasGroup::Alpha, 1, 0.25f)`.
    template <class T>
    static Tween Property(std::type_identity_t<T>& target, float T::*field, float to, float seconds,
                          Ease ease = DefaultEase) {
        const auto apply = [&value = target.*field, from = target.*field, to](float t) {
            value = std::lerp(from, to, t);
        };
        return {target, seconds, ease, apply};
    }

    /// Stops every tween of this object or component.
    static void StopAll(const Referable& target);

    bool IsRunning() const;

    /// Leaves the value where it stands; the completion is not called.
    void Stop() const;

    /// `action` runs right after the final value has been set.
    Tween OnComplete(std::function<void()> action) const;

private:
    /// `apply` gets the eased progress, from 0 to exactly 1, and only while `target` exists.
    Tween(Referable& target, float seconds, Ease ease, std::function<void(float)> apply);

    std::shared_ptr<Detail::TweenState> state;
};

} // namespace Engine
