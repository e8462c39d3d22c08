#pragma once

#include "engine/core/Component.h"

/// Reloads the conversation with the chat's partner whenever its object comes on.
class OnActivateRefreshChat : public Engine::Component {
private:
    void OnEnable() override;
};
