/*
 * Applies `IsHidden` and `IsDisabled` to the first button found, anew on each late update while
 * the override holds. When it is limited to tutorials, it notes that it took over and resets the
 * button once afterwards.
 */
#include "widgets/UIButtonOverride.h"

#include "engine/core/SceneObject.h"

void UIButtonOverride::OnCreated() {
    const auto buttons = Object().GetComponentsInChildren<Engine::Button>();
    button = buttons.empty() ? nullptr : buttons.front();
}

void UIButtonOverride::LateUpdate() {
    if (!button) {
        return;
    }
    const bool isTutorial = IsTutorialActive && IsTutorialActive();
    if (isTutorial || !IsOnlyActiveInTutorial) {
        if (isTutorial && IsOnlyActiveInTutorial) {
            restoreOnTutorialEnd = true;
        }
        if (button->Object().IsActive() == IsHidden) {
            button->Object().SetActive(!IsHidden);
        }
        button->Interactable = !IsDisabled;
    } else if (restoreOnTutorialEnd) {
        // The button ends up shown and interactable, whatever its state was before the tutorial.
        button->Interactable = true;
        button->Object().SetActive(true);
        restoreOnTutorialEnd = false;
    }
}
