#pragma once

#include "engine/ui/Button.h"

#include <functional>

/// The play screen's confirm button: it takes clicks while the player's turn waits to be sent. The play screen
/// hands in its two questions; a question that is missing is answered no.
class UIConfimButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    /// Also while an extra move is pending, which otherwise disables it.
    bool IsActiveOnExtra = false;
    /// It is the player's turn in the open match, and a turn is made but not yet sent.
    std::function<bool()> IsTurnReady;
    /// An extra move is pending.
    std::function<bool()> IsExtra;

private:
    void OnCreated() override { button = Object().GetComponent<Engine::Button>(); }

    void Update() override {
        const bool ready = IsTurnReady && IsTurnReady();
        const bool extra = IsExtra && IsExtra();
        if (button) {
            button->Interactable = IsActiveOnExtra ? extra || ready : ready && !extra;
        }
    }
};
