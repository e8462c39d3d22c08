/*
 * Chooses a file name by local time and number, then queues it as a capture request on the screen.
 */
#include "kit/QxScreenshot.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <fmt/chrono.h>

namespace QxScreenshot {

void TakeAndStoreIntoFolder(const std::filesystem::path& basePath) {
    const std::tm now = fmt::localtime(Engine::Time::Wall());
    std::filesystem::path path;
    // The first pass is forced because `path` is still empty. If numbers 0 and 1 exist for this
    // minute, the loop ends with 2.
    for (int n = 0; n == 0 || std::filesystem::exists(path); ++n) {
        path = basePath / fmt::format("screenshot_{:%Y-%m-%d_%H-%M}_{}.png", now, n);
    }
    Engine::Log::Info("capturing screenshot to {0}", path.string());
    Engine::Screen().RequestedCaptures.push_back(path);
}

void TakeAndStoreInPersistantFolder() {
    TakeAndStoreIntoFolder(Engine::Application().PersistentDataPath);
}

} // namespace QxScreenshot
