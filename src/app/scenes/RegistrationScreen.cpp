/*
 * Builds the sign-up form from top to bottom and returns refs to its parts, with no action bound
 * to the button here. The frame comes first, as its body holds the column and its screen object
 * carries the components added at the end. The mascot is given the fields' objects, so it is wired
 * only once all four exist.
 */
#include "app/scenes/RegistrationScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/scenes/MascotFace.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "widgets/ActivateInputField.h"

namespace Spacing = Theme::Spacing;

RegistrationScreen RegistrationScreen::Build(Engine::SceneObject& parent) {
    RegistrationScreen signUp;
    const FramedScreen frame = FramedScreen::Build(parent, "Registration", "Sign up");
    Engine::SceneObject& column = *frame.Body;
    Layout::Column(column, Spacing::Medium).ExpandAcross = true;

    AvatarManager& mascot = MascotFace(column, 112);
    signUp.Name = Theme::Field(column, "name");
    signUp.Mail = Theme::Field(column, "mail address");
    signUp.Password = Theme::Field(column, "password, at least 8 characters");
    signUp.PasswordRepeat = Theme::Field(column, "password again");
    signUp.Password->IsPassword = signUp.PasswordRepeat->IsPassword = true;
    mascot.Name = signUp.Name->Object();
    mascot.Mail = signUp.Mail->Object();
    mascot.Password = signUp.Password->Object();
    mascot.PasswordRepeat = signUp.PasswordRepeat->Object();

    // Children are laid out in the order they are added, so this gap has to come after the last
    // field and before the button.
    Layout::Gap(column, "Rest", 1, Engine::LayoutDirection::Column);
    signUp.SignUp = Theme::PrimaryButton(column, "sign up");

    frame.Screen->AddComponent<ActivateInputField>().inputField = signUp.Name;
    signUp.Screen = frame.Screen->AddComponent<UIScreen>();
    return signUp;
}
