#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

/// The on/off switch of remote notifications. When shown it asks whether this device is subscribed, and its caption
/// offers the other state; a press switches over. The button stays disabled while a request runs. Nobody signed in
/// has nothing to switch, so then it asks nothing and a press does nothing.
class UINotifications : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;
    /// Rich text.
    Engine::Ref<Engine::Label> Text;
    /// Offers to switch notifications on.
    std::string TextEnable;
    /// Offers to switch them off.
    std::string TextDisable;
    /// The last known state.
    bool isSubscribed = false;

    /// The button's handler. Ignored while a request runs.
    void Toggle();

protected:
    void OnEnable() override;

private:
    void Show();
    void SetBusy(bool busy);
};
