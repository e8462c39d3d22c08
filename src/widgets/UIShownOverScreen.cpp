/*
 * On each "OnScreenShow", compares the top of the back stack with `Under`; with no manager or an
 * empty stack, the target is switched off.
 */
#include "widgets/UIShownOverScreen.h"

#include "engine/core/SceneObject.h"
#include "widgets/UIScreenManager.h"

UIShownOverScreen::UIShownOverScreen() {
    Receive("OnScreenShow", [this] {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        const Engine::Ref<UIScreen> beneath = manager ? manager->Beneath() : nullptr;
        if (Target) {
            Target->SetActive(beneath && beneath->Name() == Under);
        }
    });
}
