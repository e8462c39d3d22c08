#pragma once

#include "engine/core/Tween.h"
#include "engine/core/detail/Service.h"

#include <functional>
#include <list>
#include <memory>

namespace Engine::Detail {

struct TweenState {
    /// Emptied when the tween ends.
    Ref<Referable> Target;
    double StartTime;
    float Seconds;
    Ease Easing;
    std::function<void(float)> Apply;
    std::function<void()> Completion;
};

struct TweenRunner : Service<TweenRunner> {
    void Advance();
    bool IsAnyRunning() const;

    /// A list, since a completion may start other tweens.
    std::list<std::shared_ptr<TweenState>> Tweens;
};

} // namespace Engine::Detail
