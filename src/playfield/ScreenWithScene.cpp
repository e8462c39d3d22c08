#include "playfield/ScreenWithScene.h"

#include "engine/core/Scene.h"

ScreenWithScene::ScreenWithScene() {
    Receive("OnScreenShow", [this] {
        if (!isLoaded) {
            Engine::Scene::LoadAdditive(Scene);
            isLoaded = true;
        }
    });
    Receive("OnScreenHide", [this] {
        if (isLoaded) {
            Engine::Scene::Unload(Scene);
            isLoaded = false;
        }
    });
}
