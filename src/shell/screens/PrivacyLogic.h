#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

/// The privacy-consent screen before the account entry: its accept button works only while the consent box is
/// ticked, and the consent is kept on the device under "PrivacyPolicyAccepted". Once given, the screen passes the
/// player on to "Decision" the first time it is shown in a run.
class PrivacyLogic : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::Toggle> Toggle;

    void AcceptPrivacyPolicy();
    /// Opens the policy's address from the settings, or the statement that comes with the game when it has none.
    void OpenPrivacyPolicy();

    /// Whether the player has consented on this device.
    static bool IsAccepted();

private:
    void Start() override;
    void Update() override;
};
