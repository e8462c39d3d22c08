#pragma once

#include "engine/core/Component.h"

#include <string>

/// Shows in its object's name how many promises are pending: each "{0}" of the first name becomes the count.
/// Tracking stays on after it is gone.
class PendingPromises : public Engine::Component {
private:
    void OnCreated() override;
    void Update() override;

    std::string initialName;
};
