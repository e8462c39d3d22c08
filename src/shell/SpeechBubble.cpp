#include "shell/SpeechBubble.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"

#include <cmath>

Engine::Color SpeechBubble::UnreadTint(double gameSeconds) {
    // A ping-pong of length 0.5: up from 0 to 0.5 in half a second and down again, moving on at the beats rather than
    // every frame, so that the window need not draw anew for every frame.
    const double step = std::floor(gameSeconds / Engine::Time::Beat) * Engine::Time::Beat;
    const double phase = step - std::floor(step);
    const auto toward = static_cast<float>(phase < 0.5 ? phase : 1 - phase);
    const float shade = 1 - toward * 0.5f;
    return {shade, shade, shade, 1};
}

Engine::Color SpeechBubble::UnreadTintNow() {
    const double now = Engine::Time::Now();
    Engine::MainLoop::WakeAt((std::floor(now / Engine::Time::Beat + 1e-3) + 1) * Engine::Time::Beat);
    return UnreadTint(now);
}

void SpeechBubble::Show(Engine::Picture& picture, const Engine::Sprite& read, const Engine::Sprite& unread,
                        bool isUnread) {
    const Engine::Sprite& bubble = isUnread ? unread : read;
    if (picture.Sprite.Name != bubble.Name || !picture.Sprite.Texture) {
        picture.Sprite = bubble;
    }
    picture.Color = isUnread ? UnreadTintNow() : Engine::Colors::White;
}
