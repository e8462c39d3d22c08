#pragma once

#include "engine/core/Component.h"

/// Makes the button on its object unusable while the open match has no opponent yet or is over. It looks when it is
/// enabled, not every frame; without an open-match holder it leaves the button alone.
class DeactivateIfNoOpponent : public Engine::Component {
private:
    void OnEnable() override;
};
