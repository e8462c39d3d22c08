#include "shell/Bootstrap.h"

#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "kit/Cron.h"
#include "kit/QxMessenger.h"
#include "widgets/UIScreenManager.h"

void Bootstrap::OnCreated() {
    // Tweens of the engine end with their target by themselves, and its window is never full-screen; colours in the
    // documents are read by the document reader itself.
    Documents.AddSource(ConfigFolder, true);
    Documents.Preload();
    loggingReloads =
        Documents.Reloaded.Connect([](const std::string& file) { Engine::Log::Info("hotloaded: {0}", file); });
    Documents.SetReloading(Engine::Application().IsEditor);
    Documents.Apply("global-release", VornConfig::global);
    Documents.Apply("tutorial", VornConfig::_tutorial);
    handlingReloads = Documents.Reloaded.Connect([this](const std::string& file) {
        // Rather than every routine of the component, only the reload before is dropped: the start routine may still
        // be waiting for the first screen.
        StartRoutine(CoroOnHotload(file, ++reloads));
    });
    VornConfig::PostProcess();

    for (const Engine::Ref<Engine::SceneObject>& object : ActivateInOrderAfter) {
        if (object && !object->IsActive()) {
            object->SetActive(true);
        }
    }
}

void Bootstrap::Start() {
    StartRoutine(CoStart());
}

void Bootstrap::Update() {
    Documents.Poll();
}

Engine::Routine Bootstrap::CoStart() {
    if (const Engine::Ref<Cron> cron = Cron::Instance()) {
        cron->AddCall(1, nullptr, [] {
            // A game without a backend, as in a developer's scene, has nothing to tick.
            if (TApi::IsInitialised()) {
                TApi::Update();
            }
            return true;
        });
    } else {
        Engine::Log::Error("There is no Cron to tick the backend");
    }
    while (!UIScreenManager::Instance() || !UIScreenManager::Instance()->GetVisibleScreen()) {
        co_yield Engine::NextFrame{};
    }
    if (TApi::Session) {
        UIScreenManager::Instance()->GotoScreen(UIScreenManager::FindScreenByName("Main"));
    }
}

Engine::Routine Bootstrap::CoroOnHotload(std::string file, std::uint64_t reload) {
    co_yield Engine::WaitSeconds{1};
    if (reload != reloads) {
        co_return;
    }
    if (file == "tutorial") {
        VornConfig::PostProcess();
    }
    QxMessenger::Broadcast("config.hotload");
}
