#pragma once

#include <filesystem>

/// Numbered screenshots, "screenshot_<local date and minute>_<n>.png", written once the frame has been drawn.
namespace QxScreenshot {

void TakeAndStoreIntoFolder(const std::filesystem::path& basePath);
void TakeAndStoreInPersistantFolder();

} // namespace QxScreenshot
