/*
 * Turns F12 into a request for a screenshot and, where `QuitsOnEscape` is set, Escape into the end
 * of the main loop.
 */
#include "app/game/DeveloperKeys.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"

#include <fmt/core.h>

void DeveloperKeys::Update() {
    if (Engine::Input::WentDown(Engine::Key::F12)) {
        const std::filesystem::path file = NextScreenshot(std::filesystem::current_path());
        Engine::Log::Info("capturing screenshot to {}", file.string());
        Engine::Screen().RequestedCaptures.push_back(file);
    }
    if (QuitsOnEscape && Engine::Input::WentDown(Engine::Key::Escape)) {
        Engine::MainLoop::Quit();
    }
}

// Tries the numbers upwards from 0, so a gap is filled first: with 0 and 2 present, the next file
// is "screenshot_1.png".
std::filesystem::path NextScreenshot(const std::filesystem::path& folder) {
    for (int number = 0;; ++number) {
        std::filesystem::path file = folder / fmt::format("screenshot_{}.png", number);
        if (!std::filesystem::exists(file)) {
            return file;
        }
    }
}
