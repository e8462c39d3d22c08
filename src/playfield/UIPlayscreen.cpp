#include "playfield/UIPlayscreen.h"

#include "engine/core/Scene.h"
#include "playfield/GameSetup.h"

UIPlayscreen::UIPlayscreen() {
    // A board that the screen kept while covered may meanwhile have been asked to show another match.
    for (const char* message : {"OnScreenRefresh", "OnScreenShow"}) {
        Receive(message, [] {
            if (const Engine::Ref<GameSetup> setup = Engine::Scene::Find<GameSetup>()) {
                setup->Refresh();
            }
        });
    }
}
