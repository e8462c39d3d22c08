#include "playfield/UIPlayscreen.h"

#include "engine/core/Scene.h"
#include "playfield/GameSetup.h"

UIPlayscreen::UIPlayscreen() {
    Receive("OnScreenRefresh", [] {
        if (const Engine::Ref<GameSetup> setup = Engine::Scene::Find<GameSetup>()) {
            setup->Setup();
        }
    });
}
