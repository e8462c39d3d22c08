// The account that the tutorial ends with: the checks of the overlay's fields, and the sign-up.
#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "shell/UIController.h"
#include "shell/accounts/LastAccount.h"
#include "tutorial/TutorialRunner.h"
#include "widgets/UIScreenManager.h"

#include <fmt/format.h>

namespace {

void Toast(const std::string& text) {
    QxMessenger::Broadcast<std::string>("toast", text);
}

void Goto(std::string_view screen) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName(screen));
    }
}

/// Whether the player has started the tutorial again while the account was being made: nothing waits for the
/// answer any more, and the screens are no longer its to change.
bool IsTutorialRunningAgain() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->IsTutorialActive;
}

/// The toast for a name or mail that cannot be used, of the step current when the check began.
std::string ErrorOfCurrentStep() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->ActiveTutorialState ? data->ActiveTutorialState->error.value_or("") : std::string();
}

std::string NameToast(TutorialRunner::ValidationError error) {
    switch (error) {
    case TutorialRunner::ValidationError::TOO_SHORT:
        return "This username is too short. You need at least 3 characters.";
    case TutorialRunner::ValidationError::TOO_LONG:
        return fmt::format("This username is too long. You can use at most {} characters.",
                           AccountChecks::MaxUsernameLength);
    case TutorialRunner::ValidationError::INVAID_CHARACTERS:
    case TutorialRunner::ValidationError::UNKNOWN:
        break;
    }
    return "This username contains invalid characters.";
}

} // namespace

void TutorialRunner::CheckUsername() {
    const std::string name = uiTutorial ? FieldText(uiTutorial->UsernameInputField) : std::string();
    ValidationError error = ValidationError::UNKNOWN;
    if (name.empty()) {
        Toast("Please enter a username.");
        Advance("username_error");
        return;
    }
    if (!IsValidUsername(name, error)) {
        Toast(NameToast(error));
        Advance("username_error");
        return;
    }
    if (!isAwaitingAvailability) {
        AwaitAvailability(TApi::IsUsernameAvailable(name), "username_ok", "username_error");
    }
}

void TutorialRunner::CheckMail() {
    const std::string mail = uiTutorial ? FieldText(uiTutorial->MailInputField) : std::string();
    if (mail.empty() || !IsValidEmail(mail)) {
        Toast(ErrorOfCurrentStep());
        Advance("mail_error");
        return;
    }
    if (!isAwaitingAvailability) {
        AwaitAvailability(TApi::IsMailAvailable(mail), "mail_ok", "mail_error");
    }
}

void TutorialRunner::AwaitAvailability(const Engine::Promise<bool>& isFree, std::string ok, std::string error) {
    // The answer may come after the tutorial has moved on: the toast is still this step's. A rejection is toasted too,
    // and goes on to the facade's handling of unhandled ones.
    isAwaitingAvailability = true;
    isFree
        .Then(
            [self = Engine::Ref(this), taken = ErrorOfCurrentStep(), ok, error](bool free) {
                if (!free) {
                    Toast(taken);
                }
                if (self) {
                    self->isAwaitingAvailability = false;
                    self->Advance(free ? ok : error);
                }
            },
            [self = Engine::Ref(this), taken = ErrorOfCurrentStep(), error](const Engine::Failure&) {
                Toast(taken);
                if (self) {
                    self->isAwaitingAvailability = false;
                    self->Advance(error);
                }
            })
        .Done();
}

void TutorialRunner::CheckPassword() {
    const std::string password = uiTutorial ? FieldText(uiTutorial->PasswordInputField1) : std::string();
    const std::string repeated = uiTutorial ? FieldText(uiTutorial->PasswordInputField2) : std::string();
    if (password.empty() || password != repeated || !IsValidPassword(password)) {
        Toast(password != repeated ? "The passwords to not match."
                                   : "Invalid password. You need at least 8 characters.");
        Advance("password_error");
        return;
    }
    Advance("password_ok");
}

void TutorialRunner::CreateAndSetupAccount(const std::vector<Tutorial::PlayscreenSetup>& setups) {
    const std::string name = uiTutorial ? FieldText(uiTutorial->UsernameInputField) : std::string();
    const std::string password = uiTutorial ? FieldText(uiTutorial->PasswordInputField1) : std::string();
    const std::string mail = uiTutorial ? FieldText(uiTutorial->MailInputField) : std::string();
    TApi::Signup(name, password, mail)
        .Then([setups, mail](const Tovaro::Session&) {
            TApi::SaveSession();
            LastAccount::Remember(mail);
            // Now that the session is there, the matches are the new player's.
            return TApi::SetupPostTutorialState(ConvertPostTutorialGameStates(setups));
        })
        .Then(
            [] {
                TApi::Track(Engine::NameOf(Engine::Application().Platform), "PrivacyPolicyAccepted", "unknown",
                            Version::Nr);
                if (IsTutorialRunningAgain() || !TApi::Session) {
                    return;
                }
                if (const Engine::Ref<UIController> controller = UIController::Instance()) {
                    controller->IsAutomaticallyOpenNextGame = false;
                }
                Goto("Main");
                // The lobby shows the tutorial's scripted rows still, and stays the screen on show.
                QxMessenger::Broadcast("gamelist.refresh");
            },
            [name, mail, password](const Engine::Failure& failure) {
                if (IsTutorialRunningAgain()) {
                    return;
                }
                Toast(failure.Message());
                // The form takes over what was typed: signing up there again finishes what was begun.
                if (const Engine::Ref<UIController> controller = UIController::Instance()) {
                    controller->FillSignup(name, mail, password);
                }
                TutorialRunner::GotoSignUp();
            });
}
