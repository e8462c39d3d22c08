/*
 * Switches a screen's object together with the components, canvas groups and objects listed for
 * it, and tells its tree by calling handlers by name. `Hide` reverts only the object and the
 * components; the canvas groups and listed objects stay as `Show` left them.
 */
#include "widgets/UIScreen.h"

#include "engine/ui/RectTransform.h"

namespace {

void SetGroup(const Engine::Ref<Engine::CanvasGroup>& group, bool isOn) {
    if (group) {
        group->Alpha = isOn ? 1 : 0;
        group->Interactable = isOn;
        group->BlocksInput = isOn;
    }
}

} // namespace

void UIScreen::Show() {
    Object().SetActive(true);
    for (const Engine::Ref<Engine::Component>& component : ComponentsToggle) {
        if (component) {
            component->SetEnabled(true);
        }
    }
    for (const Engine::Ref<Engine::CanvasGroup>& group : ShowCanvasGroups) {
        SetGroup(group, true);
    }
    // The hide lists come after the show lists, so a group or object in both ends up hidden.
    for (const Engine::Ref<Engine::CanvasGroup>& group : HideCanvasGroups) {
        SetGroup(group, false);
    }
    for (const Engine::Ref<Engine::SceneObject>& object : ShowSceneObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
    for (const Engine::Ref<Engine::SceneObject>& object : HideSceneObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
    // Called last, so that handlers find the components, groups and objects already switched.
    Object().Call("OnScreenShow", Engine::Reach::SelfAndDescendants);
}

void UIScreen::Hide() {
    Object().Call("OnScreenHide", Engine::Reach::SelfAndDescendants);
    Object().SetActive(false);
    for (const Engine::Ref<Engine::Component>& component : ComponentsToggle) {
        if (component) {
            component->SetEnabled(false);
        }
    }
}

void UIScreen::Refresh() {
    Object().Call("OnScreenRefresh", Engine::Reach::SelfAndDescendants);
}

void UIScreen::OnCreated() {
    QxListedBehaviour::OnCreated();
    // This also calls "OnScreenHide", so handlers can hear it before any "OnScreenShow".
    Hide();
}

void UIScreen::OnEnable() {
    // A screen always covers its parent, wherever it was placed.
    if (const Engine::Ref<Engine::RectTransform> rect = Object().GetComponent<Engine::RectTransform>()) {
        Object().Transform.LocalPosition = Engine::Vec3(0);
        rect->AnchoredPosition = Engine::Vec2(0);
        // Anchors at the parent's opposite corners with no extra size make the rectangle exactly
        // as large as the parent.
        rect->AnchorMin = Engine::Vec2(0);
        rect->AnchorMax = Engine::Vec2(1);
        rect->SizeDelta = Engine::Vec2(0);
    }
}
