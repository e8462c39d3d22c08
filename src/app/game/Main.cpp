#include "ai/AiScenes.h"
#include "app/backends/Backends.h"
#include "app/game/DeveloperKeys.h"
#include "app/game/GraphicsScene.h"
#include "app/program/Program.h"
#include "app/scenes/BoardScene.h"
#include "app/scenes/GameScene.h"
#include "app/theme/Gallery.h"
#include "app/theme/Palette.h"
#include "app/theme/Typefaces.h"
#include "app/theme/Widgets.h"
#include "config/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Pictures.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/RunWindowed.h"
#include "engine/sdl/TrueTypeFonts.h"
#include "engine/sdl/Window.h"
#include "kit/QxCommandLineHelper.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

/// The user's data folder for the game, as the desktop's conventions place it.
std::filesystem::path DefaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::filesystem::path(data) / "vorn";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vorn";
    }
    throw std::runtime_error("there is no data folder: give one with --data");
}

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

int Play(const std::vector<std::string>& arguments) {
    const Engine::Connection console = Engine::Log::Listen(Engine::Log::ToConsole);
    const std::string data = QxCommandLineHelper::GetParameterValue(arguments, "--data", "");
    Engine::Runtime runtime({.Arguments = arguments,
                             .PersistentDataPath = data.empty() ? DefaultDataFolder() : std::filesystem::path(data),
                             .IsEditor = QxCommandLineHelper::HasParameter(arguments, "--dev")});
    Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());

    Engine::Scene::Register("graphics", BuildGraphicsScene);
    Engine::Scene::Register("board", BuildBoardScene);
    const AiSceneParts ai{
        .Board = [](Engine::SceneObject& parent) { BuildBoard(parent); }, .Canvas = Theme::Canvas, .Text = Theme::Body};
    Engine::Scene::Register("ai-test", [ai] { BuildAiTestScene(ai); });
    Engine::Scene::Register("ai-train", [ai] { BuildAiTrainScene(ai); });
    Theme::Gallery::Register();
    GameScene::Register();
    const std::string scene = QxCommandLineHelper::GetParameterValue(arguments, "--scene", GameScene::Name);
    Engine::Scene::CheckKnown(scene);

    // Before the scene, so that its screens are built for the window's size.
    Engine::Sdl::Window window("Vorn", Theme::ReferenceSize);
    StartBackend(arguments);
    Engine::Scene::Load(scene);
    Engine::SceneObject& keys = Engine::Scene::Create("DeveloperKeys");
    keys.SurvivesSceneChanges = true;
    keys.AddComponent<DeveloperKeys>().QuitsOnEscape = scene != GameScene::Name && scene != GameScene::QuickMatchName;
    Engine::Sdl::RunWindowed(runtime, window);
    // The backend's worker goes before the engine that its results are handed to.
    TApi::Shutdown();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const Program program{
        .Name = "vorn",
        .Summary = "Vorn: shove your way to the corners, one turn at a time.",
        .Options = {
            {"--scene", "NAME",
             "Shows a developer scene instead of the game: play (a match against the backend inside the game), "
             "graphics, widgets, board, ai-test or ai-train."},
            {"--dev", "", "The developer's mode."},
            {"--server", "URL",
             "Plays on the game server at URL, such as http://127.0.0.1:7350. Default: the settings' GameServer.Url, "
             "or the backend inside the game when that is empty."},
            {"--backend", "local",
             "Plays against the backend inside the game, with its bots, whatever the settings say."},
            {"--data", "DIR", "Keeps the game's data in DIR. Default: the user's data folder."},
        }};
    return program.Run(argc, argv, Play);
}
