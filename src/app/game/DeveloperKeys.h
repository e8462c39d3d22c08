#pragma once

#include "engine/core/Component.h"

#include <filesystem>

/// F12 writes a screenshot into the working folder, numbered from 0, and logs where. In a developer's scene Escape
/// leaves the program; in the game it is the back key.
class DeveloperKeys : public Engine::Component {
public:
    bool QuitsOnEscape = false;

private:
    void Update() override;
};

/// The first "screenshot_N.png" in the folder that does not exist yet.
std::filesystem::path NextScreenshot(const std::filesystem::path& folder);
