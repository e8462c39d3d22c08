/*
 * Runs the account side of the lobby: login, sign-up, logout, lost sessions, the header's name and
 * rating, and links to outside pages. Input comes from the form fields and goes to the backend; a
 * login or sign-up that succeeds ends in `EnterLobby`, while a logout and a lost session both pass
 * through `SignOut`. The backend session and the tutorial flag in `Data` are shared state that can
 * change while a request is under way, so the answers to login and sign-up test the controller and
 * the tutorial before they touch a screen.
 */
#include "shell/UIController.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Promises.h"
#include "engine/net/WebRequest.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/RankingsManager.h"
#include "shell/FriendsManager.h"
#include "shell/accounts/AccountChecks.h"
#include "shell/accounts/LastAccount.h"
#include "shell/accounts/ScriptedMatches.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <fmt/format.h>

#include <stdexcept>
#include <tuple>

namespace {

bool HasUser() {
    // A session whose user id is still empty does not count as a user, so `CoStart` goes on
    // waiting.
    return TApi::Session && !TApi::Session->Me.Id.empty();
}

bool IsTutorialActive() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->IsTutorialActive;
}

void ShowModal(const std::string& text) {
    if (const Engine::Ref<UIModal> modal = UIModal::Instance()) {
        modal->Show(text);
    }
}

void GotoOver(std::string_view screen, std::string_view under) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreenOver(UIScreenManager::FindScreenByName(screen), UIScreenManager::FindScreenByName(under));
    }
}

void Goto(std::string_view screen, std::function<void()> afterShown = {}) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName(screen), std::move(afterShown));
    }
}

std::string TextOf(const Engine::Ref<Engine::InputField>& field) {
    return field ? field->Text() : std::string();
}

void Empty(const Engine::Ref<Engine::InputField>& field) {
    if (field) {
        field->SetText("");
    }
}

void ClearFriends() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        friends->ClearList();
    }
}

/// Opens an outside link and tracks it; an address left empty in the settings opens nothing.
void Open(const std::string& url, const std::string& eventId) {
    if (url.empty()) {
        return;
    }
    Engine::OpenUrl(url);
    TApi::Track("none", eventId, "none", Version::Nr);
}

std::string UsernameMessage(AccountChecks::ValidationError error) {
    switch (error) {
    case AccountChecks::ValidationError::TOO_SHORT:
        return "Invalid username. You need at least 3 characters.";
    case AccountChecks::ValidationError::INVAID_CHARACTERS:
        return "Invalid username. It contains invalid characters.";
    case AccountChecks::ValidationError::TOO_LONG:
        return fmt::format("Invalid username. You can use at most {} characters.", AccountChecks::MaxUsernameLength);
    case AccountChecks::ValidationError::UNKNOWN:
        break;
    }
    // Reached for `UNKNOWN`, and for a value outside the enumeration, so the player gets a message
    // in either case.
    return "Invalid username. Please try another one.";
}

/// Hands the matches of the tutorial's last step to the new account; a tutorial without such a step hands none.
Engine::Promise<> SetupPostTutorialState() {
    // What is thrown while the request is being prepared is logged and turned into a resolved
    // promise. The account exists by then, so a faulty tutorial must not make the sign-up look
    // failed.
    try {
        for (const std::shared_ptr<Tutorial::State>& state : VornConfig::tutorial) {
            if (state && state->isLastTutorialStep) {
                return TApi::SetupPostTutorialState(
                    ScriptedMatches::ConvertPostTutorialGameStates(state->postTutorialGameStates));
            }
        }
        // Thrown only to be caught just below, so that a missing last step is logged in the same
        // way as a failed conversion.
        throw std::runtime_error("The tutorial has no last step");
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
        return Engine::Promise<>::Resolved();
    }
}

} // namespace

void UIController::Start() {
    StartRoutine(CoStart());
}

Engine::Routine UIController::CoStart() {
    co_yield Engine::NextFrame{};
    invalidSession = TApi::OnInvalidSession.Connect([self = Engine::Ref(this)] {
        if (self) {
            self->TApi_OnInvalidSession();
        }
    });
    // Polls once a second with no limit, so the platform event and the header wait until somebody
    // has signed in. After a first login the rating is thus asked for within about a second.
    while (!HasUser()) {
        co_yield Engine::WaitSeconds{1};
    }
    TApi::Track(Engine::NameOf(Engine::Application().Platform), "platform", "unknown", Version::Nr);
    RefreshNameAndRating();
}

void UIController::TApi_OnInvalidSession() {
    // Every request under way fails alike once the backend no longer knows the session: the player hears it once.
    if (!TApi::HasSession()) {
        return;
    }
    // Must come before `AskToLogInAgain`: signing out empties the login field, which that method
    // then fills with the remembered mail.
    SignOut();
    AskToLogInAgain();
}

void UIController::AskToLogInAgain() {
    if (inputLoginName) {
        // The mail is still known here because only `DoLogout` forgets it, not `SignOut`.
        inputLoginName->SetText(LastAccount::Mail());
    }
    GotoOver("Login", "Decision");
    ShowModal("You have been logged out. Please log in again.");
}

void UIController::DoLogin(const std::string& mail, const std::string& password) {
    // The values go through the form because the other overload reads them from there. They also
    // stay visible for another try if the login fails.
    if (inputLoginName) {
        inputLoginName->SetText(mail);
    }
    if (inputLoginPass) {
        inputLoginPass->SetText(password);
    }
    DoLogin();
}

void UIController::DoLogin() {
    // The busy indicator hands a failure on to the unhandled-rejection event.
    const std::string mail = TextOf(inputLoginName);
    UIWorking::Watch(TApi::LoginByMail(mail, TextOf(inputLoginPass)))
        .Then(
            [self = Engine::Ref(this), mail](const Tovaro::Session& session) {
                // Done ahead of the checks below, because the login has succeeded whether or not
                // the lobby can still be shown.
                LastAccount::Remember(mail);
                // The player may have gone on into the tutorial meanwhile: its screens are no longer the lobby's.
                if (!self || IsTutorialActive()) {
                    return;
                }
                if (self->playerName) {
                    self->playerName->Text = session.Me.Player.Name.value_or("");
                }
                self->EnterLobby();
            },
            [self = Engine::Ref(this)](const Engine::Failure& failure) {
                if (self && !IsTutorialActive()) {
                    self->OnError(failure);
                }
            });
}

void UIController::EnterLobby() {
    // The refresh is handed over as the callback for when the screen has been shown, rather than
    // sent while the screens are still changing.
    Goto("Main", [] { QxMessenger::Broadcast("gamelist.refresh"); });
    // Passwords should not linger in the fields after use. Callers have taken what they need from
    // the form by now.
    for (const Engine::Ref<Engine::InputField>& field :
         {inputLoginName, inputLoginPass, inputSignupName, inputSignupPass, inputSignupPassRepeat, inputSignupMail}) {
        Empty(field);
    }
    // Has to run once the new session exists: it drops downloads begun for an earlier account and
    // starts one for this account.
    ClearFriends();
    TApi::Track(Engine::NameOf(Engine::Application().Platform), "PrivacyPolicyAccepted", "unknown", Version::Nr);
}

void UIController::OnError(const Engine::Failure& failure) {
    Engine::Log::Exception(failure);
    const std::optional<Tovaro::Error> error = TApi::IsInitialised() ? TApi::GetError() : std::nullopt;
    // The text is passed as an argument rather than as the format, so that braces in a backend
    // message are shown as they are.
    ShowModal(fmt::format("{0}", error && !error->Text.empty() ? error->Text : failure.Message()));
}

void UIController::FillSignup(const std::string& name, const std::string& mail, const std::string& password) {
    // The password fills both of its fields, so the comparison in `DoRegister` passes without the
    // player typing it again.
    for (const auto& [field, text] :
         {std::pair{inputSignupName, name}, std::pair{inputSignupMail, mail}, std::pair{inputSignupPass, password},
          std::pair{inputSignupPassRepeat, password}}) {
        if (field) {
            field->SetText(text);
        }
    }
}

void UIController::DoRegister() {
    // Compared before anything else, so a mistyped repeat costs no request.
    if (TextOf(inputSignupPassRepeat) != TextOf(inputSignupPass)) {
        ShowModal("The passwords do not match.");
        return;
    }
    DoRegisterChecks().Then(
        [self = Engine::Ref(this)] {
            if (self) {
                self->RunSignup();
            }
        },
        [](const Engine::Failure& failure) { ShowModal(failure.Message()); });
}

Engine::Promise<> UIController::DoRegisterChecks() {
    const std::string name = TextOf(inputSignupName);
    const std::string mail = TextOf(inputSignupMail);
    // Wraps a message as a rejected promise, so that local refusals and those from the server
    // reach the one failure handler in `DoRegister`.
    const auto refuse = [](const std::string& message) {
        return Engine::Promise<>::Rejected(std::runtime_error(message));
    };
    // The checks that need no server come first, in the order mail, name, password; the first to
    // fail decides the message and no request is sent.
    if (!AccountChecks::IsValidEmail(mail)) {
        return refuse("Invalid mail address. Please try another one.");
    }
    AccountChecks::ValidationError error{};
    if (!AccountChecks::IsValidUsername(name, error)) {
        return refuse(UsernameMessage(error));
    }
    if (!AccountChecks::IsValidPassword(TextOf(inputSignupPass))) {
        return refuse("Invalid password. You need at least 8 characters.");
    }
    return Engine::Promises::All(TApi::IsUsernameAvailable(name), TApi::IsMailAvailable(mail))
        .Then([](const std::tuple<bool, bool>& available) {
            const auto [isNameFree, isMailFree] = available;
            // Both taken may be the player's own account, begun by a sign-up that the server did not see to its end:
            // the sign-up itself then finishes it with the password, or refuses.
            if (isNameFree == isMailFree) {
                return;
            }
            // Exactly one is taken here: (true, false) blames the mail and (false, true) the
            // username. Throwing inside `Then` rejects the returned promise, which brings the
            // message to the player.
            throw std::runtime_error(isNameFree ? "Mail is already in use. Please try another one."
                                                : "Username is already in use. Please try another one.");
        });
}

void UIController::RunSignup() {
    const std::string name = TextOf(inputSignupName);
    const std::string mail = TextOf(inputSignupMail);
    TApi::Signup(name, TextOf(inputSignupPass), mail)
        .Then([mail](const Tovaro::Session&) {
            // The session is saved and the mail remembered before the tutorial's matches are
            // handed over, so trouble in that step does not cost the player the new account.
            TApi::SaveSession();
            LastAccount::Remember(mail);
            // Returning the promise makes the next step wait for it, so the lobby refreshes its
            // list of games only after the matches have been handed over.
            return SetupPostTutorialState();
        })
        .Then(
            [self = Engine::Ref(this), name] {
                if (!self || IsTutorialActive()) {
                    return;
                }
                if (self->playerName) {
                    self->playerName->Text = name;
                }
                if (self->playerRating) {
                    // Stays hidden until `RefreshNameAndRating` brings a rating above 0.
                    self->playerRating->Object().SetActive(false);
                }
                self->EnterLobby();
            },
            [self = Engine::Ref(this)](const Engine::Failure& failure) {
                if (self && !IsTutorialActive()) {
                    self->OnError(failure);
                }
            })
        .Done();
}

void UIController::DoLogout() {
    SignOut();
    // Follows only the player's own logout; after a lost session the mail is kept to fill the
    // login form.
    LastAccount::Forget();
    Goto("Decision");
}

void UIController::SignOut() {
    if (TApi::IsInitialised()) {
        // The answer is not awaited, so the screens are emptied at once even when the backend is
        // slow.
        TApi::Logout().Done();
    }
    ForgetAccount();
}

void UIController::ForgetAccount() {
    if (playerName) {
        playerName->Text = "";
    }
    if (playerRating) {
        playerRating->Text = "";
        playerRating->Object().SetActive(false);
    }
    for (const Engine::Ref<Engine::InputField>& field :
         {inputLoginName, inputLoginPass, inputSignupName, inputSignupPass, inputSignupPassRepeat, inputSignupMail}) {
        Empty(field);
    }
    // Also makes friend downloads still under way for this account count as outdated, so that a
    // late answer cannot refill the list.
    ClearFriends();
    // The next match to open was this account's: the lobby shown next may be the tutorial's.
    IsAutomaticallyOpenNextGame = false;
}

void UIController::RefreshNameAndRating() {
    GetNameAndRating().Done([self = Engine::Ref(this)](const std::pair<std::string, std::int32_t>& header) {
        if (!self) {
            return;
        }
        if (self->playerName) {
            self->playerName->Text = header.first;
        }
        if (self->playerRating) {
            // 0 stands for unranked, unknown or not read, so the label is hidden then; a rating of
            // 1200 shows as "rating: 1200".
            self->playerRating->Object().SetActive(header.second > 0);
            self->playerRating->Text = fmt::format("rating: {0}", header.second);
        }
    });
}

Engine::Promise<std::pair<std::string, std::int32_t>> UIController::GetNameAndRating() {
    using Header = std::pair<std::string, std::int32_t>;
    const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
    // No request is made when ratings are off or a tutorial runs. The 0 hides the rating, and in a
    // tutorial `GetName` gives none, so the name is empty too.
    if (!rankings || !rankings->isRanked || IsTutorialActive()) {
        return Engine::Promise<Header>::Resolved({GetName().value_or(""), 0});
    }
    const Engine::Promise<Header> header;
    // The captured copy and the returned promise share one outcome, so resolving the copy settles
    // both. No failure handler is needed because `GetRating` is never rejected. The name is read
    // when the rating arrives, so a logout in between gives an empty one.
    GetRating().Then([self = Engine::Ref(this), header](std::int32_t rating) {
        header.Resolve({self ? self->GetName().value_or("") : "", rating});
    });
    return header;
}

Engine::Promise<std::int32_t> UIController::GetRating() {
    // Also guards the line below, which dereferences the session.
    if (!HasUser()) {
        return Engine::Promise<std::int32_t>::Resolved(0);
    }
    return GetRating(TApi::Session->Me.Player);
}

Engine::Promise<std::int32_t> UIController::GetRating(const Tovaro::Player& player) {
    // A second promise is needed because `asked` can fail: this one turns a failure into 0, so
    // callers need only handle a number.
    const Engine::Promise<std::int32_t> rating;
    const Engine::Promise<int> asked = TApi::GetRating(player);
    asked.Then([rating](int value) { rating.Resolve(value); }, [rating](const Engine::Failure&) { rating.Resolve(0); });
    // The failure still reaches the unhandled-rejection event.
    asked.Done();
    return rating;
}

std::optional<std::string> UIController::GetName() const {
    if (!TApi::Session || IsTutorialActive()) {
        return std::nullopt;
    }
    return TApi::Session->Me.Name;
}

void UIController::DoForum() {
    const std::string& forum = Settings::Current()->Links.Forum;
    // Tested here although `Open` tests too: with "?session=" appended, an empty address would no
    // longer be empty and would be opened.
    if (forum.empty()) {
        return;
    }
    if (TApi::Session && !TApi::Session->Id.empty()) {
        Open(forum + "?session=" + Engine::Web::Escape(TApi::Session->Id), "forum_button");
    } else {
        Open(forum, "forum_button");
    }
}

void UIController::DoWhatsapp() {
    Open(Settings::Current()->Links.WhatsApp, "whatsapp_button");
}

void UIController::DoTelegram() {
    Open(Settings::Current()->Links.Telegram, "telegram_button");
}
