/*
 * Tests the translation of SDL events into the engine's own input events. Small builders fill an
 * SDL_Event, Translated runs it through Translate with a fixed window scale, and the tests look at
 * the events that come out, including inputs that must give none.
 */
#include "engine/sdl/detail/InputEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <variant>

using namespace Engine;
using Sdl::Detail::Translate;

namespace {

/// A window of 100 by 50 of its units, on twice as many pixels.
constexpr Sdl::Detail::WindowScale Scale{.Window = {100, 50}, .Pixels = {200, 100}};

std::vector<InputEvent> Translated(const SDL_Event& event) {
    std::vector<InputEvent> events;
    Translate(event, Scale, events);
    return events;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

} // namespace

TEST(InputEvents, PutTheMouseAndFingersInPixelsFromTheBottomLeft) {
    // A press gives a move first, so the pointer is in place when the button goes down. SDL counts
    // y from the top in window units: (10, 0) becomes x = 10 * 2 = 20 and y = (50 - 0) * 2 = 100.
    const std::vector<InputEvent> press = Translated(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 0));
    ASSERT_EQ(press.size(), 2);
    EXPECT_EQ(std::get<MouseMove>(press[0]).Position, Vec2(20, 100));
    EXPECT_EQ(std::get<KeyDown>(press[1]).Which, Key::Mouse1);
    EXPECT_EQ(std::get<KeyUp>(Translated(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 0))[1]).Which, Key::Mouse2);
    EXPECT_TRUE(Translated(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)).empty());

    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 3;
    // Finger positions are fractions of the window, from its top left: x = 0.25 * 200 = 50 and y =
    // (1 - 0.25) * 100 = 75.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    const Touch touch = std::get<Touch>(Translated(finger).at(0));
    EXPECT_EQ(touch.Finger, 3);
    EXPECT_EQ(touch.Position, Vec2(50, 75));
    EXPECT_EQ(touch.Phase, TouchPhase::Ended);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel reports its amounts with the opposite sign, so 1.5 has to come out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(std::get<MouseWheel>(Translated(wheel).at(0)).Delta, Vec2(0, -1.5f));
}

TEST(InputEvents, MapKeysAndText) {
    const struct {
        SDL_Keycode Code;
        Key Expected;
    } keys[] = {
        {SDLK_0, Key::Alpha0},      {SDLK_9, Key::Alpha9},        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},           {SDLK_F12, Key::F12},         {SDLK_AC_BACK, Key::Escape},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_KP_ENTER, Key::Return}, {SDLK_RALT, Key::RightAlt},
    };
    for (const auto& [code, expected] : keys) {
        EXPECT_EQ(Sdl::Detail::ToKey(code), expected) << code;
    }
    EXPECT_FALSE(Sdl::Detail::ToKey(SDLK_F13));

    EXPECT_EQ(std::get<KeyUp>(Translated(KeyEvent(SDL_KEYUP, SDLK_q)).at(0)).Which, Key::Q);
    // While a key is held, SDL sends more key downs with repeat set; they must not count as new
    // presses.
    EXPECT_TRUE(Translated(KeyEvent(SDL_KEYDOWN, SDLK_q, 1)).empty());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9");
    EXPECT_EQ(std::get<TextTyped>(Translated(text).at(0)).Text, "\xC3\xA9");
}
