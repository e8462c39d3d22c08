/*
 * Turns key presses into account switches and resets. `Update` looks at the keys each frame and
 * starts `CoSwitchUser` as a routine, because that sequence spans several frames: hide the modal,
 * log out, pause, then sign up and log in. The login hangs on the sign-up's completion, not on its
 * success. `Reset` runs at once and needs no routine.
 */
#include "devtools/Cheat.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "devtools/CheatKeys.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "server/local/BackendLocal.h"
#include "shell/UIController.h"
#include "widgets/UIModal.h"

#include <array>

namespace {

// The position in this list is the index of the test account: F1 takes `accounts[0]`. Keys beyond
// the configured accounts do nothing.
constexpr std::array AccountKeys{Engine::Key::F1, Engine::Key::F2, Engine::Key::F3,
                                 Engine::Key::F4, Engine::Key::F5, Engine::Key::F6};

void Logout() {
    if (const Engine::Ref<UIController> lobby = UIController::Instance()) {
        lobby->DoLogout();
    }
}

/// Signs the account up, and logs in by mail once that has settled, whatever the answer.
void SignUpThenLogIn(const std::string& userName, const std::string& mail, const std::string& password) {
    // From the second use on the account exists and the sign-up fails, which is as good.
    TApi::Signup(userName, password, mail).Finally([mail, password] {
        // Looked up again here, since this runs later, when the sign-up settles, and the lobby may
        // be gone by then.
        if (const Engine::Ref<UIController> lobby = UIController::Instance()) {
            lobby->DoLogin(mail, password);
        }
        TApi::Track(Engine::NameOf(Engine::Application().Platform), "PrivacyPolicyAccepted", "unknown", Version::Nr);
    });
}

} // namespace

void Cheat::Update() {
    if (!AreDeveloperKeysFree()) {
        return;
    }
    // Holding the pointer keeps this settings object, and with it the `accounts` reference, alive
    // for the whole method.
    const std::shared_ptr<const Settings> settings = Settings::Current();
    const auto& accounts = settings->Developer.TestAccounts;
    for (std::size_t i = 0; i < AccountKeys.size() && i < accounts.size(); ++i) {
        if (Engine::Input::WentDown(AccountKeys[i])) {
            StartRoutine(CoSwitchUser(accounts[i].Name, accounts[i].Mail, accounts[i].Password));
        }
    }
    if (Engine::Input::WentDown(Engine::Key::F12)) {
        Reset();
    }
}

// The strings are taken by value so that they live in the coroutine's own frame; references could
// dangle after the first pause.
Engine::Routine Cheat::CoSwitchUser(std::string userName, std::string mail, std::string password) {
    if (const Engine::Ref<UIModal> modal = UIModal::Instance()) {
        modal->Hide();
    }
    Logout();
    co_yield Engine::WaitSeconds{0.1f};
    SignUpThenLogIn(userName, mail, password);
}

void Cheat::Reset() {
    Logout();
    // Null means there is no local backend, and then only the logout happens.
    if (Tovaro::BackendLocal* local = Tovaro::BackendLocal::Instance()) {
        local->Reset().Done();
    }
}
