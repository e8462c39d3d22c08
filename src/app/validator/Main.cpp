/*
 * Runs the validator as a console process. `main` gives `Program` the option table and `Serve` as
 * the function to run. `Serve` builds a scene with one object that carries the rules assets and
 * the validation component, runs a single frame, and enters the main loop only if the component is
 * listening by then.
 */
#include "app/program/Program.h"
#include "app/program/StopSignals.h"
#include "config/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "rules/Assets.h"
#include "server/validation/Validation.h"

#include <cstdlib>

namespace {

/// Information runs to kilobytes a request, and is left to the log file.
void ShowProblem(const Engine::LogEntry& entry) {
    if (entry.Type != Engine::LogType::Log) {
        Engine::Log::ToConsole(entry);
    }
}

Engine::Ref<Validation> BuildScene() {
    Engine::SceneObject& service = Engine::Scene::Create("Validation");
    service.AddComponent<Assets>().Fields = SOFields::Load();

    // Host and game id are set before `Serve` runs the first frame.
    const auto settings = Settings::Current();
    auto& validation = service.AddComponent<Validation>();
    validation.Host = settings->Validator.Host;
    validation.GameId = settings->GameId;
    return validation;
}

int Serve(const std::vector<std::string>& arguments) {
    // Locals are destroyed in reverse order, so the signal handling and the log connection both
    // outlive the runtime.
    const StopSignals signals(Engine::MainLoop::Quit);
    Engine::Connection console = Engine::Log::Listen(Engine::Log::ToConsole);
    Engine::Runtime runtime({.Arguments = arguments});

    const Engine::Ref<Validation> validation = BuildScene();
    runtime.Frame();
    // A service that is not listening after its first frame ends the process with a failure code
    // instead of idling in the loop.
    if (!validation->IsListening()) {
        return EXIT_FAILURE;
    }
    // Start-up entries were shown in full; from here the console shows only those whose type is
    // not `Log`.
    console = Engine::Log::Listen(ShowProblem);
    runtime.Run();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const Program program{
        .Name = "vorn-validator",
        .Summary = "Referees matches, plays the bots' turns and rates finished matches, over HTTP.",
        .Options = {
            {"--port", "N", "The port to listen on; 0 is any free one. Default: 10800.", true},
            {"--threads", "N", "How many requests are in flight at once. Default: 2.", true},
            {"--fps", "N", "Frames a second, in which commands run; with 0 they run at once. Default: 15.", true},
            {"--log", "[FILE]", "Appends the whole log to FILE. Default: validator.log.", true},
        }};
    return program.Run(argc, argv, Serve);
}
