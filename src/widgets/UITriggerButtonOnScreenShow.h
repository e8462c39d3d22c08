#pragma once

#include "engine/core/Component.h"

/// Clicks the button on its own object whenever its screen is shown.
class UITriggerButtonOnScreenShow : public Engine::Component {
public:
    UITriggerButtonOnScreenShow();
};
