/*
 * Turns SDL's key, text, mouse and touch events into the engine's, appended to the caller's list
 * in the order they should be seen. Positions are turned over, since SDL counts down from the top
 * and the screen counts up from the bottom. Mouse places arrive in window units and touches as
 * fractions of the window, so each has its own way to pixels. Keys and buttons without a
 * counterpart are dropped.
 */
#include "engine/sdl/detail/InputEvents.h"

#include <utility>

namespace Engine::Sdl::Detail {
namespace {

/// From the window's top left, in its units, to the screen's bottom left, in pixels.
Vec2 ToScreen(float x, float y, const WindowScale& scale) {
    // In a window of 800x600 units and 1600x1200 pixels, (100, 50) becomes (100, 550) and then,
    // doubled, (200, 1100).
    return Vec2(x, scale.Window.y - y) * scale.Pixels / scale.Window;
}

std::optional<Key> ToButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return Key::Mouse0;
    case SDL_BUTTON_RIGHT:
        return Key::Mouse1;
    case SDL_BUTTON_MIDDLE:
        return Key::Mouse2;
    default:
        return std::nullopt;
    }
}

// Holds only while the engine's keys of a run follow one another in the order of SDL's.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

Touch ToTouch(const SDL_TouchFingerEvent& finger, TouchPhase phase, const WindowScale& scale) {
    // SDL gives fingers from 0 to 1 across the window, so only the size in pixels matters: a y of
    // 0.25 in 1200 pixels becomes 0.75 * 1200 = 900.
    return {.Finger = static_cast<int>(finger.fingerId),
            .Position = Vec2(finger.x, 1 - finger.y) * scale.Pixels,
            .Phase = phase};
}

} // namespace

std::optional<Key> ToKey(SDL_Keycode code) {
    // SDL's codes for digits, letters and F1 to F12 are consecutive within each run, so the
    // distance from the first carries over: SDLK_3 is 3 past SDLK_0 and gives the key 3 past
    // Alpha0.
    if (code >= SDLK_0 && code <= SDLK_9) {
        return Offset(Key::Alpha0, code - SDLK_0);
    }
    if (code >= SDLK_a && code <= SDLK_z) {
        return Offset(Key::A, code - SDLK_a);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return Offset(Key::F1, code - SDLK_F1);
    }
    switch (code) {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    // The keypad's enter counts as the main one, so the engine cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

void Translate(const SDL_Event& event, const WindowScale& scale, std::vector<InputEvent>& into) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key repeats only as typed text.
        if (const auto key = ToKey(event.key.keysym.sym); key && event.key.repeat == 0) {
            // Naming InputEvent on one side gives both branches a common type, as KeyDown and
            // KeyUp are different types.
            into.push_back(event.type == SDL_KEYDOWN ? InputEvent(KeyDown{*key}) : KeyUp{*key});
        }
        break;
    case SDL_TEXTINPUT:
        into.push_back(TextTyped{event.text.text});
        break;
    case SDL_MOUSEMOTION:
        into.push_back(
            MouseMove{ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), scale)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A button the engine does not know adds nothing, not even the move.
        if (const auto button = ToButton(event.button.button)) {
            // So that the press is seen where it took place.
            into.push_back(
                MouseMove{ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), scale)});
            into.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent(KeyDown{*button}) : KeyUp{*button});
        }
        break;
    case SDL_MOUSEWHEEL: {
        // With flipped scrolling SDL reports both axes with the opposite sign, and this turns them
        // back: a flipped 1.5 becomes -1.5.
        const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        into.push_back(MouseWheel{Vec2(event.wheel.preciseX, event.wheel.preciseY) * direction});
        break;
    }
    case SDL_FINGERDOWN:
        into.push_back(ToTouch(event.tfinger, TouchPhase::Began, scale));
        break;
    case SDL_FINGERMOTION:
        into.push_back(ToTouch(event.tfinger, TouchPhase::Moved, scale));
        break;
    case SDL_FINGERUP:
        into.push_back(ToTouch(event.tfinger, TouchPhase::Ended, scale));
        break;
    default:
        break;
    }
}

} // namespace Engine::Sdl::Detail
