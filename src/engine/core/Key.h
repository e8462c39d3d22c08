#pragma once

#include <string_view>

namespace Engine {

/// Keys and mouse buttons. `Escape` is also the device's back key; `Mouse0` is the primary button.
// clang-format off
enum class Key {
    Backspace, Tab, Return, Escape, Space, Delete, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2,
};
// clang-format on

inline constexpr int KeyCount = static_cast<int>(Key::Mouse2) + 1;

std::string_view ToString(Key key);

} // namespace Engine
