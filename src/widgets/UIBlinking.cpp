/*
 * `Update` compares the requested `IsBlinking` with `_isBlinking`, the state last acted on, and
 * does something only when they differ. Switching on stores the picture's colour and starts the
 * routine that pulses it; switching off stops the routine and writes the stored colour back. The
 * pulse is computed from that stored colour each time, so that rounding does not build up.
 */
#include "widgets/UIBlinking.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hsv {
    float H = 0;
    float S = 0;
    float V = 0;
};

// All parts run from 0 to 1 for channels in that range. Grey has no range, so it keeps hue 0, and
// black gets saturation 0 instead of a division by zero.
Hsv ToHsv(Engine::Color color) {
    const float high = std::max({color.R, color.G, color.B});
    const float range = high - std::min({color.R, color.G, color.B});
    float hue = 0;
    if (range > 0) {
        if (high == color.R) {
            // Adding 6 keeps the hue from going negative when blue exceeds green: for (1, 0, 0.5)
            // it is -0.5 + 6 = 5.5, not -0.5.
            hue = std::fmod((color.G - color.B) / range + 6, 6.0f);
        } else if (high == color.G) {
            hue = (color.B - color.R) / range + 2;
        } else {
            hue = (color.R - color.G) / range + 4;
        }
    }
    return {.H = hue / 6, .S = high > 0 ? range / high : 0, .V = high};
}

Engine::Color FromHsv(Hsv hsv) {
    const auto channel = [&](float n) {
        const float k = std::fmod(n + hsv.H * 6, 6.0f);
        return hsv.V - hsv.V * hsv.S * std::clamp(std::min(k, 4 - k), 0.0f, 1.0f);
    };
    return {channel(5), channel(3), channel(1), 1};
}

} // namespace

Engine::Color UIBlinking::AnimColor(Engine::Color start, float f) const {
    Hsv hsv = ToHsv(start);
    // Runs smoothly from 0 to 1 and back, starting at 0. With `speed` 5 it reaches 1 after about
    // 0.63 seconds, where a brightness of 0.8 and `darker` 0.5 give 0.4.
    const float k = (1 - std::cos(speed * f)) / 2;
    hsv.V += (hsv.V * darker - hsv.V) * k;
    return FromHsv(hsv);
}

void UIBlinking::OnCreated() {
    const auto pictures = Object().GetComponentsInChildren<Engine::Picture>();
    image = pictures.empty() ? nullptr : pictures.front();
}

void UIBlinking::Update() {
    if (!Object().IsActiveInHierarchy()) {
        return;
    }
    if (InheritBlinkingFromParent) {
        const Engine::Ref<Engine::SceneObject> parent = Object().Parent();
        // The search starts at the parent, so that the component does not find itself. With none
        // above, blinking is off.
        const Engine::Ref<UIBlinking> above = parent ? parent->GetComponentInParent<UIBlinking>() : nullptr;
        IsBlinking = above && above->IsBlinking;
    }
    if (IsBlinking == _isBlinking) {
        return;
    }
    _isBlinking = IsBlinking;
    StopRoutines();
    if (IsBlinking) {
        if (image) {
            // Taken before the routine starts, since the routine overwrites the picture's colour
            // and a dimmed one would become the base.
            imageStartColor = image->Color;
        }
        StartRoutine(CoBlink());
    } else if (image) {
        image->Color = imageStartColor;
    }
}

void UIBlinking::OnDisable() {
    IsBlinking = false;
    Update();
}

Engine::Routine UIBlinking::CoBlink() {
    const double started = Engine::Time::Now();
    while (true) {
        // The pulse moves on at the beats, not every frame: a few steps a second read as a pulse, and every blink
        // steps with the others, so that the window draws them all at once. The routine wakes at a beat, which the
        // clock's rounding may put a hair before it.
        const double step = std::floor(Engine::Time::Now() / Engine::Time::Beat + 1e-3) * Engine::Time::Beat;
        if (image) {
            // The first step can lie before the start: with a beat of 0.25 and a start at 10.1,
            // the step is 10.0, and the clamp makes -0.1 into 0. The wait is then 0.15 seconds, up
            // to the beat at 10.25.
            image->Color = AnimColor(imageStartColor, static_cast<float>(std::max(0.0, step - started)));
        }
        co_yield Engine::WaitSeconds{static_cast<float>(step + Engine::Time::Beat - Engine::Time::Now())};
    }
}
