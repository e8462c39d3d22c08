#pragma once

#include "engine/core/Component.h"

/// Lets the back key click the button on its own object. Only a shown screen's objects are on, so only its back
/// button reacts.
class UIAndroidBackButton : public Engine::Component {
private:
    void Update() override;
};
