/*
 * Starts the game or one of the developer's scenes from the command line. `main` describes the
 * options and leaves the run to `Program`, which calls `Play`. That checks the scene's name and
 * then takes one of two paths: `RunInTerminal` for scenes without a window, or the windowed path,
 * which sets up log, runtime, fonts, pictures, scenes and window before the backend starts and the
 * scene loads. Both paths load their scene after the backend's start, and shut the facade down
 * once the loop has ended.
 */
#include "ai/AiScenes.h"
#include "app/backends/Backends.h"
#include "app/game/DeveloperKeys.h"
#include "app/game/GameLog.h"
#include "app/game/GraphicsScene.h"
#include "app/program/Program.h"
#include "app/program/StopSignals.h"
#include "app/scenes/BoardScene.h"
#include "app/scenes/GameScene.h"
#include "app/theme/Gallery.h"
#include "app/theme/Palette.h"
#include "app/theme/Typefaces.h"
#include "app/theme/Widgets.h"
#include "config/Settings.h"
#include "devtools/DeveloperScenes.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/RunWindowed.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "kit/QxCommandLineHelper.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

/// The developer's scenes that the window shows, with what the help says of them. The game's own scene is the default.
const std::vector<std::pair<std::string_view, std::string_view>> WindowScenes{
    {GameScene::QuickMatchName, "a match against the backend inside the game, in place of the lobby"},
    {"graphics", "the engine's shapes and pictures"},
    {"widgets", "the theme's widgets"},
    {"board", "the board with its pieces"},
    {"ai-test", "the tree search plays a random agent on the play screen"},
    {"ai-train", "trains a value network for the game, and shows its log"},
};

// Both lists are measured before anything is written, so that the texts of the two sections line
// up in the same column.
std::string SceneHelp() {
    // One column for the texts, two spaces past the longest name.
    std::size_t width = 0;
    for (const auto& [name, what] : WindowScenes) {
        width = std::max(width, name.size() + 2);
    }
    for (const DeveloperScenes::Entry& scene : DeveloperScenes::All()) {
        width = std::max(width, scene.Name.size() + 2);
    }
    std::string help = "Developer scenes, for --scene NAME. In the window, where Escape leaves:\n";
    for (const auto& [name, what] : WindowScenes) {
        // The inner braces take the column's width from the next argument, so the name is padded
        // to `width`.
        help += fmt::format("  {:<{}}{}\n", name, width, what);
    }
    help += "Without a window, writing to the terminal; those that run on end on Ctrl-C:\n";
    for (const DeveloperScenes::Entry& scene : DeveloperScenes::All()) {
        help += fmt::format("  {:<{}}{}\n", scene.Name, width, scene.Help);
    }
    return help;
}

/// An `ArgumentError` that lists the scenes, unless `scene` is one of them or the game's own.
void CheckScene(const std::string& scene) {
    // The game's own scene is tested by itself because `WindowScenes` holds just the developer's
    // ones.
    if (scene == GameScene::Name || DeveloperScenes::Find(scene) ||
        std::ranges::find(WindowScenes, scene, &std::pair<std::string_view, std::string_view>::first) !=
            WindowScenes.end()) {
        return;
    }
    std::string known;
    for (const auto& [name, what] : WindowScenes) {
        known += fmt::format("{}, ", name);
    }
    for (const DeveloperScenes::Entry& entry : DeveloperScenes::All()) {
        known += fmt::format("{}, ", entry.Name);
    }
    // Drops the final comma and space. `WindowScenes` has entries, so there are at least these two
    // characters to drop.
    known.resize(known.size() - 2);
    throw Engine::ArgumentError(fmt::format("there is no scene \"{}\"; the scenes are {}", scene, known));
}

/// The user's data folder for the game, as the desktop's conventions place it.
std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset. With no XDG_DATA_HOME and a HOME of
    // "/home/me" the folder is "/home/me/.local/share/vorn".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::filesystem::path(data) / "vorn";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vorn";
    }
    throw std::runtime_error("there is no data folder: give one with --data");
}

// "--backend local" wins over "--server", and "--server" over the settings' address. If no address
// comes out of that, the backend inside the process is used.
void StartBackend(const std::vector<std::string>& arguments) {
    const std::string backend = QxCommandLineHelper::GetParameterValue(arguments, "--backend", "");
    if (!backend.empty() && backend != "local") {
        throw std::runtime_error("--backend knows only \"local\", not \"" + backend + "\"");
    }
    const std::string server =
        QxCommandLineHelper::GetParameterValue(arguments, "--server", Settings::Current()->GameServer.Url);
    if (backend == "local" || server.empty()) {
        Backends::StartLocal();
    } else {
        Backends::StartServer(server);
    }
}

// The default folder is worked out only when "--data" is missing, so a system with neither
// environment variable can still run with an explicit folder.
Engine::ApplicationFacts Facts(const std::vector<std::string>& arguments) {
    const std::string data = QxCommandLineHelper::GetParameterValue(arguments, "--data", "");
    return {.Arguments = arguments,
            .PersistentDataPath = data.empty() ? DefaultDataFolder() : std::filesystem::path(data),
            .IsEditor = QxCommandLineHelper::HasParameter(arguments, "--dev")};
}

/// A scene that only logs, with no window and no display: it ends by itself, or on Ctrl-C.
int RunInTerminal(const std::vector<std::string>& arguments, const DeveloperScenes::Entry& scene) {
    // The order of these three matters: locals are destroyed in reverse, so the signals and the
    // console's listener are in place before the runtime is built and remain until it is gone.
    const StopSignals signals(Engine::MainLoop::Quit);
    const Engine::Connection console = Engine::Log::Listen(Engine::Log::ToConsole);
    Engine::Runtime runtime(Facts(arguments));
    DeveloperScenes::Register();
    // Scenes that need no backend skip its start, and with it the settings' server address.
    if (scene.NeedsBackend) {
        StartBackend(arguments);
    }
    Engine::Scene::Load(std::string(scene.Name));
    runtime.Run();
    // The facade may never have been started on this path, so it is asked first, unlike in `Play`.
    if (TApi::IsInitialised()) {
        TApi::Shutdown();
    }
    return EXIT_SUCCESS;
}

int Play(const std::vector<std::string>& arguments) {
    const std::string scene = QxCommandLineHelper::GetParameterValue(arguments, "--scene", GameScene::Name);
    // Checked before anything else, so a mistyped name creates no data folder, log or window.
    CheckScene(scene);
    if (const DeveloperScenes::Entry* inTerminal = DeveloperScenes::Find(scene)) {
        return RunInTerminal(arguments, *inTerminal);
    }
    const Engine::ApplicationFacts facts = Facts(arguments);
    // Must be declared before the runtime: the connection then ends after the runtime's
    // destruction, and what is logged in between still reaches the file.
    const Engine::Connection log = ListenToGameLog(facts.PersistentDataPath);
    Engine::Runtime runtime(facts);
    Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());

    Engine::Scene::Register("graphics", BuildGraphicsScene);
    Engine::Scene::Register("board", BuildBoardScene);
    const AiSceneParts ai{.Game = [] { GameScene::Build(); }, .Canvas = Theme::Canvas, .Text = Theme::Body};
    // Each builder keeps its own copy of `ai`, because it is called later, when the scene loads.
    Engine::Scene::Register("ai-test", [ai] { BuildAiTestScene(ai); });
    Engine::Scene::Register("ai-train", [ai] { BuildAiTrainScene(ai); });
    Theme::Gallery::Register();
    GameScene::Register();
    // Comes after the registrations, and so catches a name that `WindowScenes` lists but nobody
    // registered, before the window opens.
    Engine::Scene::CheckKnown(scene);

    // Before the scene, so that its screens are built for the window's size.
    Engine::Sdl::Window window("Vorn", Theme::ReferenceSize);
    // The backend has to be started before the scene loads, so that the scene's objects find the
    // facade initialised.
    StartBackend(arguments);
    Engine::Scene::Load(scene);
    Engine::SceneObject& keys = Engine::Scene::Create("DeveloperKeys");
    // Without this the keys would go with the first scene at the next change of scene.
    keys.SurvivesSceneChanges = true;
    // The quick match counts as the game here, although `WindowScenes` lists it as a developer's
    // scene, so Escape does not quit there either.
    keys.AddComponent<DeveloperKeys>().QuitsOnEscape = scene != GameScene::Name && scene != GameScene::QuickMatchName;
    Engine::Sdl::RunWindowed(runtime, window);
    // The backend's worker goes before the engine that its results are handed to.
    TApi::Shutdown();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    // "--settings" and "--help" are not listed because `Program` adds them itself. `SceneHelp`
    // runs at every start, before the settings are loaded, so it must not rely on
    // `Settings::Current()`.
    const Program program{
        .Name = "vorn",
        .Summary = "Vorn: shove your way to the corners, one turn at a time.",
        .Options =
            {
                {"--scene", "NAME", "Runs a developer scene instead of the game; they are listed below."},
                {"--dev", "",
                 "The developer's mode: F1 to F6 switch to the settings' test accounts, F12 logs out and "
                 "wipes the database of the backend inside the game, and T opens the screen test's match "
                 "when the document global-release switches it on."},
                {"--server", "URL",
                 "Plays on the game server at URL, such as http://127.0.0.1:7350. Default: the settings' "
                 "GameServer.Url, "
                 "or the backend inside the game when that is empty."},
                {"--backend", "local",
                 "Plays against the backend inside the game, with its bots, whatever the settings say."},
                {"--data", "DIR", "Keeps the game's data in DIR. Default: the user's data folder."},
            },
        .Epilogue = SceneHelp()};
    // What `Play` throws is caught in `Run`, which prints the message and returns the failure
    // code.
    return program.Run(argc, argv, Play);
}
