#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "widgets/UIScreen.h"

/// Signing up with a name, a mail address and a password typed twice, under the mascot's face, with a way back.
struct RegistrationScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<Engine::InputField> Name;
    Engine::Ref<Engine::InputField> Mail;
    Engine::Ref<Engine::InputField> Password;
    Engine::Ref<Engine::InputField> PasswordRepeat;
    /// The target of this belongs to the lobby, which wires it.
    Engine::Ref<Engine::Button> SignUp;

    /// Builds the screen "Registration" under the canvas `parent`.
    static RegistrationScreen Build(Engine::SceneObject& parent);
};
