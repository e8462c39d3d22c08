#include "engine/sdl/RunWindowed.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/graphics/RenderPass.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace Engine::Sdl {
namespace {

/// Seconds since the process started, to the system's clock tick; none where the system does not tell.
std::optional<double> SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    // The fields after the program's name, which may hold blanks, start after its closing parenthesis.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(nameEnd + 2));
    std::string field;
    // The start time is the 22nd field, the 20th after the name.
    for (int index = 0; index < 20 && fields >> field; ++index) {
    }
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (!fields || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double started = std::stod(field) / static_cast<double>(ticks);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

/// The longest wait after a frame that drew nothing and met no input, for what changes without saying when: a routine
/// that looks each frame whether to go on, a component that reads the clock in its update. What says when it is due,
/// input and posted work end the wait sooner.
constexpr double LongestRest = 0.25;

/// While it lives, waking the loop ends the window's wait.
class WakesWindow {
public:
    explicit WakesWindow(const Window& window) {
        MainLoop::SetWaker([&window] { window.Wake(); });
    }
    WakesWindow(const WakesWindow&) = delete;
    WakesWindow& operator=(const WakesWindow&) = delete;
    ~WakesWindow() { MainLoop::SetWaker({}); }
};

} // namespace

void RunWindowed(Runtime& runtime, Window& window) {
    bool isFirst = true;
    // The frame under way began when a rest ran out: no input came and no work was posted, so it served only what
    // was due then, such as the next step of a blink.
    bool isWokenByTime = false;
    const WakesWindow waker(window);
    runtime.Run([&runtime, &window, &isFirst, &isWokenByTime] {
        const bool hasDrawn = window.Show(Graphics::Render());
        const bool hasMet = window.Poll();
        // A frame that drew is followed by another at the frame rate, for movement that goes on by itself after input
        // or new data; after a frame that served only what was due, whatever it set going says when it is due.
        const bool mayRest = !hasMet && (!hasDrawn || isWokenByTime);
        isWokenByTime = false;
        if (mayRest) {
            const double rest = std::min(runtime.SecondsUntilDue().value_or(LongestRest), LongestRest);
            if (rest > 0) {
                window.Await(rest);
                isWokenByTime = !window.Poll();
            }
        }
        if (std::exchange(isFirst, false)) {
            if (const std::optional<double> seconds = SecondsSinceProcessStart()) {
                Log::Info("the first frame was shown {:.2f} s after the program started", *seconds);
            }
        }
    });
}

} // namespace Engine::Sdl
