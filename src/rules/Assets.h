#pragma once

#include "engine/core/Component.h"
#include "rules/SOFields.h"

/// Hands the map catalogue to the other components of a scene.
class Assets : public Engine::Component {
public:
    SOFields Fields;
};
