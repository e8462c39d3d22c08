/*
 * On the frame in which Escape goes down, clicks the button on its own object, if there is one.
 */
#include "widgets/UIAndroidBackButton.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void UIAndroidBackButton::Update() {
    if (!Engine::Input::WentDown(Engine::Key::Escape)) {
        return;
    }
    if (const Engine::Ref<Engine::Button> button = Object().GetComponent<Engine::Button>()) {
        button->Click();
    }
}
