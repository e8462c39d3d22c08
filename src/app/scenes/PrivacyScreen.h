#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "widgets/UIScreen.h"

/// The privacy consent, shown first: a short explanation, the consent switch, the accept button, which works only
/// while the switch is on, and the policy's link. Its behaviour is a `PrivacyLogic`.
struct PrivacyScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<Engine::Toggle> Consent;
    Engine::Ref<Engine::Button> Accept;
    Engine::Ref<Engine::Button> Policy;

    /// Builds the screen "InterstitialPrivacy" under the canvas `parent`.
    static PrivacyScreen Build(Engine::SceneObject& parent);
};
