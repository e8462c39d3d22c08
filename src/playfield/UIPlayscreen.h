#pragma once

#include "engine/core/Component.h"

/// Sets the board up afresh whenever the play screen is asked for again while shown, or shown again over a board that
/// it kept, if the open match is not the one the board shows as it was stored.
class UIPlayscreen : public Engine::Component {
public:
    UIPlayscreen();
};
