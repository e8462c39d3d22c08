#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "widgets/UIScreen.h"

/// Logging in by mail and password under the mascot's face, with a way to the sign-up form and one back.
struct LoginScreen {
    Engine::Ref<UIScreen> Screen;
    Engine::Ref<Engine::InputField> Mail;
    Engine::Ref<Engine::InputField> Password;
    Engine::Ref<Engine::Button> LogIn;
    /// The targets of these belong to the lobby, which wires them.
    Engine::Ref<Engine::Button> SignUp;

    /// Builds the screen "Login" under the canvas `parent`.
    static LoginScreen Build(Engine::SceneObject& parent);
};
