#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

/// Shows `Placeholder` while the conversation label has nothing to show.
class UIChatEmptyState : public Engine::Component {
public:
    Engine::Ref<Engine::Label> Chat;
    Engine::Ref<Engine::SceneObject> Placeholder;

private:
    void LateUpdate() override;
};
