/*
 * Keeps a count of pending waits and turns the indicator on while it is above zero. Up and Down
 * pass the state on at once to objects, components and animator, while the icon follows in Update.
 */
#include "widgets/UIWorking.h"

void UIWorking::Up() {
    ++stacks;
    Refresh();
}

// Pairs with one earlier Up: after two Ups, the first Down leaves 1 and everything stays on.
void UIWorking::Down() {
    --stacks;
    Refresh();
}

void UIWorking::Update() {
    if (Icon) {
        Icon->SetActive(IsWorking());
    }
}

void UIWorking::Refresh() {
    for (const Engine::Ref<Engine::SceneObject>& object : SceneObjects) {
        if (object) {
            object->SetActive(IsWorking());
        }
    }
    for (const Engine::Ref<Engine::Component>& component : Components) {
        if (component) {
            component->SetEnabled(IsWorking());
        }
    }
    if (Animator) {
        Animator->SetBool(AnimatorBoolName, IsWorking());
    }
}
