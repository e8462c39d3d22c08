/*
 * Turns the screen's show and hide messages into three states of the scene: not loaded, seen, or
 * loaded but covered. Covering only switches the cameras off, while `Unload` clears both flags, so
 * that the next show loads afresh.
 */
#include "playfield/ScreenWithScene.h"

#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "widgets/UIScreen.h"
#include "widgets/UIScreenManager.h"

ScreenWithScene::ScreenWithScene() {
    Receive("OnScreenShow", [this] {
        // Tested first, since a covered scene is still loaded and only needs its cameras back. A
        // repeated show of a seen scene does nothing.
        if (isCovered) {
            isCovered = false;
            SetSeen(true);
        } else if (!isLoaded) {
            Engine::Scene::LoadAdditive(Scene);
            isLoaded = true;
        }
    });
    Receive("OnScreenHide", [this] {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        // Without a manager nothing can tell that the screen is covered, so the hide counts as
        // final.
        if (isLoaded && manager && manager->IsCovered(Object().GetComponentInParent<UIScreen>())) {
            isCovered = true;
            SetSeen(false);
        } else {
            Unload();
        }
    });
}

void ScreenWithScene::Start() {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        dropped = manager->Dropped.Connect([this](const Engine::Ref<UIScreen>& screen) {
            // A covered screen has had its hide already, so its scene is unloaded here when the
            // manager drops it.
            if (isCovered && screen == Object().GetComponentInParent<UIScreen>()) {
                Unload();
            }
        });
    }
}

void ScreenWithScene::Unload() {
    isCovered = false;
    if (isLoaded) {
        Engine::Scene::Unload(Scene);
        isLoaded = false;
    }
}

void ScreenWithScene::SetSeen(bool isSeen) const {
    for (const Engine::Ref<Engine::SceneObject>& root : Engine::Scene::Roots(Scene)) {
        for (const Engine::Ref<Engine::Camera>& camera : root->GetComponentsInChildren<Engine::Camera>()) {
            camera->SetEnabled(isSeen);
        }
    }
}
