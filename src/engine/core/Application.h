#pragma once

#include "engine/core/SocialService.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class PlatformKind { Linux, Android, IOS };

/// The machine's own name for itself.
std::string HostName();

/// The name of a platform kind, as usage events carry it: "Linux", "Android" or "IOS".
std::string NameOf(PlatformKind platform);

/// What a program knows about itself and the machine. Its `main` hands these to the `Runtime`.
struct ApplicationFacts {
    std::string ProductName = "Vorn";
    PlatformKind Platform = PlatformKind::Linux;
    std::string DeviceName = HostName();
    /// The command line, without the program's name.
    std::vector<std::string> Arguments;
    /// Where data that outlasts the process is kept. Without one, preferences live in memory only.
    std::filesystem::path PersistentDataPath;
    /// The developer's mode.
    bool IsEditor = false;
    /// A desktop does not know, and its servers may well be on loopback, so requests are always worth a try.
    bool IsInternetReachable = true;
    /// Whether frames keep `TargetFrameRate` while the window is in the background, turned away from or hidden.
    /// Otherwise they slow to `BackgroundFrameRate`, and timers and answers wait up to a frame longer.
    bool RunInBackground = false;
    /// Frames per second of `Runtime::Run`. With 0 or less there is a frame only when the loop is woken.
    int TargetFrameRate = 60;
    std::shared_ptr<SocialService> Social = std::make_shared<DesktopSocialService>();
};

/// Frames per second of a program in the background that does not run on there.
inline constexpr int BackgroundFrameRate = 4;

/// The facts of the live `Runtime`. Only the main thread may change them.
ApplicationFacts& Application();

} // namespace Engine
