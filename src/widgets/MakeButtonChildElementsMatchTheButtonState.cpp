/*
 * Gathers the pictures and labels once, at start, then writes one of two colours to them on every
 * update. Elements added later are not picked up, and a colour set elsewhere on a recoloured
 * element lasts only until the next update.
 */
#include "widgets/MakeButtonChildElementsMatchTheButtonState.h"

#include "engine/core/SceneObject.h"

void MakeButtonChildElementsMatchTheButtonState::Start() {
    for (const Engine::Ref<Engine::Picture>& image : Object().GetComponentsInChildren<Engine::Picture>()) {
        images.push_back(image);
    }
    for (const Engine::Ref<Engine::Label>& text : Object().GetComponentsInChildren<Engine::Label>()) {
        texts.push_back(text);
    }
    button = Object().GetComponent<Engine::Button>();
}

void MakeButtonChildElementsMatchTheButtonState::Update() {
    // Without a button on the object, the elements take `ColorNotInteractable`.
    const Engine::Color color = button && button->IsInteractable() ? ColorInteractable : ColorNotInteractable;
    for (const Engine::Ref<Engine::Picture>& image : images) {
        if (image && image->Object().Name != "ClickArea") {
            image->Color = color;
        }
    }
    for (const Engine::Ref<Engine::Label>& text : texts) {
        if (text) {
            text->Color = color;
        }
    }
}
