/*
 * Checks an address against the allowed schemes, then hands it to the replacement opener if one is
 * set, or else to xdg-open in a child process.
 */
#include "engine/core/OpenUrl.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace Engine {
namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool IsOpenable(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://", "file://"}) {
        if (url.starts_with(scheme) && url.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}

/// The desktop's own opener, as a child that a thread of its own waits for: the game never blocks on the browser.
bool SpawnDesktopOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument list takes mutable pointers and ends with a null, hence the local copies of
    // both strings.
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error comes back as the result, not through errno.
    const int failure = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        Log::Warning("could not start {0} to open {1}: {2}", program, url, std::strerror(failure));
        return false;
    }
    std::thread([child] {
        int status = 0;
        // Reaps the child, which would otherwise stay a zombie until the game ends. Its exit
        // status is ignored, so true means started, not opened.
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool OpenUrl(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("not opening the address '{0}': only web pages and local documents are opened", url);
        return false;
    }
    return Opener() ? Opener()(url) : SpawnDesktopOpener(url);
}

void UseUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

} // namespace Engine
