/*
 * Registers a handler at construction that looks the button up at each message and does nothing
 * without one.
 */
#include "widgets/UITriggerButtonOnScreenShow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

UITriggerButtonOnScreenShow::UITriggerButtonOnScreenShow() {
    Receive("OnScreenShow", [this] {
        if (const Engine::Ref<Engine::Button> button = Object().GetComponent<Engine::Button>()) {
            button->Click();
        }
    });
}
