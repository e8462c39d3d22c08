#include "app/theme/Palette.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/sdl/ImageDecoder.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

using namespace Engine;
using testing::HasSubstr;
using testing::Not;
using Arguments = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

/// Runs the real program in a working folder of its own, on a display of the test's own when it needs one.
class GameTest : public testing::Test {
protected:
    ~GameTest() override {
        if (display) {
            display->Signal(SIGTERM);
            display->Wait();
        }
    }

    /// Starts a virtual display of `size`, such as "1280x1024", on a free number, and makes it the one to use.
    void StartDisplay(const std::string& size) {
        display.emplace("/usr/bin/Xvfb", Arguments{"-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp"},
                        folder.Path);
        // Its warnings come first; the number stands alone on its line.
        for (std::string line = display->ReadLine(); !line.empty(); line = display->ReadLine()) {
            if (line.find_first_not_of("0123456789\n") == std::string::npos) {
                setenv("DISPLAY", (":" + line.substr(0, line.size() - 1)).c_str(), 1);
                return;
            }
        }
        FAIL() << "the display did not start";
    }

    void Drive(Arguments arguments) {
        ChildProcess xdotool("/usr/bin/xdotool", std::move(arguments), folder.Path);
        const ChildProcess::Ending ending = xdotool.Wait();
        ASSERT_EQ(ending.Status, 0) << ending.Output;
    }

    /// The PNG that the program names in its output once it has written it.
    Image ReadCapture(ChildProcess& game) {
        const std::string announced = "capturing screenshot to ";
        std::string line = game.ReadLine();
        while (!line.empty() && !line.starts_with(announced)) {
            line = game.ReadLine();
        }
        if (line.empty()) {
            ADD_FAILURE() << "no screenshot was announced";
            return {};
        }
        const fs::path file = line.substr(announced.size(), line.size() - announced.size() - 1);
        for (int tries = 0; tries < 500 && !fs::exists(file); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string png = Files::Read(file);
        return Sdl::ImageDecoder().Decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, ".png", 0,
                                          0);
    }

    TempFolder folder;
    std::optional<ChildProcess> display;
};

/// The share of the pixels that are within a step of `rgb`.
double ShareOf(const Image& image, unsigned rgb) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        const unsigned channels[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
        bool isClose = true;
        for (int c = 0; c < 3; ++c) {
            isClose = isClose && std::abs(image.Pixels[i + c] - static_cast<int>(channels[c])) <= 2;
        }
        count += isClose ? 1 : 0;
    }
    return static_cast<double>(count) / static_cast<double>(image.Pixels.size() / 4);
}

} // namespace

TEST_F(GameTest, ShowsTheGraphicsSceneScaledToTheDisplayAndLeavesOnEscape) {
    const struct {
        std::string Display;
        int Width;
    } displays[] = {{"1280x1024", 390}, {"1400x2700", 1170}};
    for (const auto& [size, width] : displays) {
        SCOPED_TRACE(size);
        StartDisplay(size);
        ChildProcess game(VORN_GAME, {"--scene", "graphics"}, folder.Path);
        Drive({"search", "--sync", "--name", "^Vorn$", "windowfocus", "--sync", "key", "F12"});

        const Image shot = ReadCapture(game);
        EXPECT_EQ(shot.Width, width);
        EXPECT_EQ(shot.Height, width * 2);
        if (!shot.IsEmpty()) {
            EXPECT_EQ(shot.At(0, 0), Theme::Colors::Ground);
        }
        EXPECT_GT(ShareOf(shot, 0x161B2E), 0.4);
        // The squares, the amber and blue pieces, the hexagon and the turned square.
        for (const unsigned shape : {0x2D3757U, 0xFFC857U, 0x5B8DEFU, 0x5FD3A0U, 0xFF7A7AU}) {
            EXPECT_GT(ShareOf(shot, shape), 0.004) << std::hex << shape;
        }

        Drive({"search", "--name", "^Vorn$", "windowfocus", "--sync", "key", "Escape"});
        const ChildProcess::Ending ending = game.Wait();
        EXPECT_EQ(ending.Status, 0) << ending.Output;
        display->Signal(SIGTERM);
        display->Wait();
        display.reset();
    }
}

TEST_F(GameTest, KeepsDrawingAWindowThatTheUserMakesLargerAndSmaller) {
    StartDisplay("1280x1024");
    ChildProcess game(VORN_GAME, {"--scene", "graphics"}, folder.Path);
    // Each size is drawn whole before the window goes back to showing only what changed.
    Drive({"search", "--sync",     "--name", "^Vorn$", "windowsize",  "%1",     "600", "900",        "sleep",
           "1",      "windowsize", "%1",     "300",    "600",         "sleep",  "1",   "windowsize", "%1",
           "500",    "1000",       "sleep",  "1",      "windowfocus", "--sync", "key", "F12"});

    const Image shot = ReadCapture(game);
    EXPECT_EQ(shot.Width, 500);
    EXPECT_EQ(shot.Height, 1000);
    EXPECT_GT(ShareOf(shot, 0x161B2E), 0.4);
    Drive({"search", "--name", "^Vorn$", "windowfocus", "--sync", "key", "Escape"});
    const ChildProcess::Ending ending = game.Wait();
    EXPECT_EQ(ending.Status, 0) << ending.Output;
}

TEST_F(GameTest, PlaysATurnAgainstABotInTheRealWindow) {
    StartDisplay("1280x1024");
    ChildProcess game(VORN_GAME, {"--scene", "play", "--data", (folder.Path / "data").string()}, folder.Path);
    // The backend's work is in the game's log, and not on the terminal.
    std::size_t seen = 0;
    const auto awaitLine = [&](std::string_view text) {
        for (int tries = 0; tries < 300; ++tries) {
            std::string log;
            Log::Guard([&] { log = Files::Read(folder.Path / "data/vorn.log"); });
            if (const std::size_t found = log.find(text, seen); found != std::string::npos) {
                seen = found + text.size();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(awaitLine("processing cmd create")) << "the match was not made";
    // Once the board is shown: the window is as large as the layout, so its squares and buttons stand where the
    // layout puts them. The second square from the left, on the second row from the bottom, moves up one.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Drive({"search",    "--sync",   "--name",    "^Vorn$",   "windowfocus", "--sync",   "mousemove", "--window", "%1",
           "145",       "470",      "mousedown", "1",        "mousemove",   "--window", "%1",        "145",      "450",
           "sleep",     "0.1",      "mousemove", "--window", "%1",          "145",      "430",       "sleep",    "0.1",
           "mousemove", "--window", "%1",        "145",      "420",         "sleep",    "0.1",       "mouseup",  "1",
           "sleep",     "1",        "mousemove", "--window", "%1",          "187",      "728",       "click",    "1"});
    EXPECT_TRUE(awaitLine("processing cmd is_valid_turn")) << "the turn was not sent";
    EXPECT_TRUE(awaitLine("processing cmd ai on running game")) << "the bot did not answer";

    game.Signal(SIGTERM);
    const ChildProcess::Ending ending = game.Wait();
    EXPECT_EQ(ending.Status, 0) << ending.Output;
    EXPECT_THAT(ending.Output, Not(HasSubstr("processing cmd")));
}

TEST_F(GameTest, FailsClearly) {
    const struct {
        Arguments Options;
        int Status;
        std::string Says;
    } cases[] = {
        {{"--help"}, 0, "--scene NAME"},
        {{"--speed"}, 1, "vorn: unknown option \"--speed\""},
        {{"--scene", "nowhere"}, 1, "vorn: there is no scene \"nowhere\"; the scenes are play, graphics, "},
        {{"--help"}, 0, "  map-selector-test     chooses the next board 2001 times"},
        // A scene that only logs needs no display, and ends by itself.
        {{"--scene", "kit-test", "--data", "data"}, 0, "LOOP\n1\n2\n"},
        {{}, 1, "vorn: there is no display"},
    };
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const auto& [options, status, says] : cases) {
        ChildProcess game(VORN_GAME, options, folder.Path);
        const ChildProcess::Ending ending = game.Wait();
        EXPECT_EQ(ending.Status, status) << ending.Output;
        EXPECT_THAT(ending.Output, HasSubstr(says));
    }
}
