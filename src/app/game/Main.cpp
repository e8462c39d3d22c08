#include "app/game/GraphicsScene.h"
#include "app/program/Program.h"
#include "app/theme/Palette.h"
#include "app/theme/Typefaces.h"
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
#include <memory>

namespace {

int Play(const std::vector<std::string>& arguments) {
    const Engine::Connection console = Engine::Log::Listen(Engine::Log::ToConsole);
    Engine::Runtime runtime(
        {.Arguments = arguments, .IsEditor = QxCommandLineHelper::HasParameter(arguments, "--dev")});
    Engine::Fonts::Use(std::make_shared<Engine::Sdl::TrueTypeFonts>(Theme::FontFamilies));
    Engine::Pictures::Use(std::make_shared<Engine::Sdl::ImageDecoder>());

    Engine::Scene::Register("graphics", BuildGraphicsScene);
    Engine::Scene::Load(QxCommandLineHelper::GetParameterValue(arguments, "--scene", "graphics"));

    Engine::Sdl::Window window("Vorn", Theme::ReferenceSize);
    Engine::Sdl::RunWindowed(runtime, window);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const Program program{.Name = "vorn",
                          .Summary = "Vorn: shove your way to the corners, one turn at a time.",
                          .Options = {
                              {"--scene", "NAME", "Shows a developer scene: graphics. Default: graphics."},
                              {"--dev", "", "The developer's mode."},
                          }};
    return program.Run(argc, argv, Play);
}
