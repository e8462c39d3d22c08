#pragma once

#include "kit/QxBehaviour.h"

/// The tutorial's entry, on a screen: whoever was signed in is signed out, and the tutorial starts when the screen is
/// shown, or the sign-up form opens while the tutorial is switched off.
class StartTutorial : public QxBehaviour {
private:
    void OnCreated() override;
};
