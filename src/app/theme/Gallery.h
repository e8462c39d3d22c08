#pragma once

/// Every widget of the theme on one screen, in its states, for looking at the look.
namespace Theme::Gallery {

inline constexpr const char* SceneName = "widgets";

/// Makes the scene known under `SceneName`.
void Register();

} // namespace Theme::Gallery
