#pragma once

#include "engine/core/Component.h"

/// Turns its object with the main camera, so that its picture stays upright however the board is seen.
class KeepUpright : public Engine::Component {
private:
    void LateUpdate() override;
};
