#pragma once

#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"

#include <string>

/// Turns a click or touch on its object's collider into a bus message and a call by name.
class QxClickable : public Engine::Component {
public:
    /// Logs an error when nobody receives the call.
    bool requireReceiver = true;
    /// Calls `methodeNameWithTarget`, with the clicked object as a `Ref<SceneObject>`.
    bool includeSendTarget = false;
    Engine::Ref<Engine::Camera> targetCamera;
    /// Without one, the call goes to the clicked object and its ancestors.
    Engine::Ref<Engine::SceneObject> receiver;
    /// Broadcast unless empty.
    std::string ClickMessage;
    std::string methodeNameWithoutTarget = "OnClick";
    std::string methodeNameWithTarget = "OnClickWithTarget";

private:
    void Update() override;
    void Click();
};
