#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/QxListedBehaviour.h"

#include <string>
#include <vector>

/// The root of one full-screen group of the interface, found by the name of its object. Screens are placed switched
/// on, and hide themselves when created; the screen manager shows one at a time.
///
/// The screen's object and everything below hear "OnScreenShow" once it is shown, "OnScreenHide" while it is still
/// on, and "OnScreenRefresh" when it is asked for again while shown.
class UIScreen : public QxListedBehaviour<UIScreen> {
public:
    /// Enabled while the screen is shown.
    std::vector<Engine::Ref<Engine::Component>> ComponentsToggle;
    /// Made visible and interactive when the screen is shown, and left so when it hides.
    std::vector<Engine::Ref<Engine::CanvasGroup>> ShowCanvasGroups;
    /// Made invisible and inert when the screen is shown.
    std::vector<Engine::Ref<Engine::CanvasGroup>> HideCanvasGroups;
    std::vector<Engine::Ref<Engine::SceneObject>> ShowSceneObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> HideSceneObjects;

    const std::string& Name() const { return Object().Name; }
    bool IsVisible() const { return Object().IsActiveInHierarchy(); }

    void Show();
    void Hide();
    void Refresh();

private:
    void OnCreated() override;
    void OnEnable() override;
};
