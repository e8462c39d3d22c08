#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <string>
#include <string_view>

/// A screen opened over another: a back button and a title along the top, and a body below them. Back, and the
/// back key, return to the screen underneath.
struct FramedScreen {
    Engine::SceneObject* Screen = nullptr;
    Engine::SceneObject* Body = nullptr;
    Engine::Button* Back = nullptr;

    /// The screen's `UIScreen` is for the caller to add, once the screen is filled.
    static FramedScreen Build(Engine::SceneObject& parent, std::string name, std::string_view title);
};
