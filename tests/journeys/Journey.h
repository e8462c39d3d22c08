#pragma once

#include "config/Settings.h"
#include "engine/core/Connection.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Button.h"
#include "support/EngineTest.h"
#include "support/GameServers.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct JourneyData {
    TempFolder Folder;
};

/// The whole game in a window without a display, on the real validation service and stand-in game server, driven
/// only by taps and typing on what its screens show. Every step that a journey names leaves a picture in the build
/// folder, numbered in order.
class Journey : JourneyData, public EngineTest {
protected:
    explicit Journey(std::vector<std::string> serverArguments = {});
    ~Journey() override;

    /// As the program starts: the facade on the game server, then the game's scene.
    void StartGame();
    /// Closes the game as its window would and starts it again on the same data.
    void RestartGame();

    /// The shown button whose label reads `text`, or whose object is named `text`; none if there is none.
    static Engine::Ref<Engine::Button> FindButton(std::string_view text);
    /// Waits until the button is there and can be pressed, then taps its middle. Fails the test otherwise.
    void Tap(std::string_view text);
    /// Taps the shown field with this placeholder and types `text` into it.
    void Fill(std::string_view placeholder, const std::string& text);
    /// Whether a shown label's text contains `text`.
    static bool Shows(std::string_view text);
    /// The name of the screen on show, or "".
    static std::string ScreenShown();

    /// Runs frames, a tenth of a second of game time each, until `isDone`. False after 30 seconds of real time.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& isDone);
    [[nodiscard]] bool WaitForScreen(std::string_view name);
    [[nodiscard]] bool WaitForText(std::string_view text);
    /// Lets a fade or a routine end.
    void Settle();

    /// Writes the picture on show as "<test>-<nn>-<step>.png".
    void Snap(const std::string& step);

    GameServers servers;

private:
    void TapAt(Engine::SceneObject& object);

    Engine::Connection settings;
    std::unique_ptr<Engine::Sdl::Window> window;
    int snaps = 0;
};
