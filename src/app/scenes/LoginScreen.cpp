/*
 * Puts the login form together inside a framed screen: mascot, two fields, the button and a link
 * to signing up. The references it returns are how the caller reaches them, since neither button
 * gets an action here.
 */
#include "app/scenes/LoginScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/scenes/MascotFace.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "widgets/ActivateInputField.h"

namespace Spacing = Theme::Spacing;

LoginScreen LoginScreen::Build(Engine::SceneObject& parent) {
    LoginScreen login;
    const FramedScreen frame = FramedScreen::Build(parent, "Login", "Log in");
    Engine::SceneObject& column = *frame.Body;
    Layout::Column(column, Spacing::Medium).ExpandAcross = true;

    AvatarManager& mascot = MascotFace(column, 128);
    login.Mail = Theme::Field(column, "mail address");
    login.Password = Theme::Field(column, "password");
    login.Password->IsPassword = true;
    // The mascot gets the same two field objects that the form returns.
    mascot.Mail = login.Mail->Object();
    mascot.Password = login.Password->Object();

    login.LogIn = Theme::PrimaryButton(column, "log in");
    // Takes the room left in the column, so the sign-up lines end up at its bottom.
    Layout::Gap(column, "Rest", 1, Engine::LayoutDirection::Column);
    Engine::Label& question = Theme::Quiet(column, "New to Vorn?");
    question.Horizontal = Engine::TextAlign::Center;
    login.SignUp = Theme::LinkButton(column, "sign up");

    frame.Screen->AddComponent<ActivateInputField>().inputField = login.Mail;
    login.Screen = frame.Screen->AddComponent<UIScreen>();
    return login;
}
