#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The developer's scenes that only log. They need no display and no window: each writes to the log, and those that
/// have an end end the program there; the others run until it is stopped.
namespace DeveloperScenes {

struct Entry {
    std::string_view Name;
    std::string_view Help;
    /// Talks to the game's backend, which must be in place before the scene is loaded.
    bool NeedsBackend = false;
    std::function<void()> Build;
};

const std::vector<Entry>& All();

/// Null for a name that is not one of them.
const Entry* Find(std::string_view name);

/// Makes every one known by its name.
void Register();

} // namespace DeveloperScenes
