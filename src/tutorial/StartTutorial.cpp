#include "tutorial/StartTutorial.h"

#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "engine/core/Scene.h"
#include "tutorial/TutorialRunner.h"

void StartTutorial::OnCreated() {
    Receive("OnScreenShow", [] {
        // Whoever was signed in is forgotten at once; the server's answer does not matter.
        TApi::Logout().Done();
        if (VornConfig::global.IsTutorialEnabled) {
            if (const Engine::Ref<TutorialRunner> runner = Engine::Scene::Find<TutorialRunner>()) {
                runner->StartTutorial();
                return;
            }
        }
        TutorialRunner::GotoSignUp();
    });
}
