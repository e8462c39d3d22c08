/*
 * Passes actions from any thread to whichever thread calls RunPending, normally the main thread
 * through Update.
 */
#include "server/validation/Scheduler.h"

#include "engine/core/Scene.h"
#include "engine/core/WorkQueue.h"

#include <utility>

namespace Tovaro {
namespace {

Engine::Ref<Scheduler> instance;
// Separate from the component, so an action posted before Setup is kept until something runs the
// queue.
Engine::WorkQueue queue;

} // namespace

void Scheduler::Setup() {
    if (!instance) {
        Engine::SceneObject& object = Engine::Scene::Create("Scheduler");
        object.Flags = Engine::HideFlags::HideAndDontSave;
        object.SurvivesSceneChanges = true;
        instance = object.AddComponent<Scheduler>();
    }
}

void Scheduler::OnMainThread(std::function<void()> action) {
    queue.Post(std::move(action));
}

void Scheduler::RunPending() {
    queue.RunPending();
}

} // namespace Tovaro
