#pragma once

#include "engine/core/Component.h"

/// Sets the board up afresh from the open match whenever the play screen is asked for again while shown.
class UIPlayscreen : public Engine::Component {
public:
    UIPlayscreen();
};
