#include "shell/screens/PrivacyLogic.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "shell/UIController.h"
#include "shell/accounts/LastAccount.h"
#include "widgets/UIScreenManager.h"

namespace {

constexpr const char* Key = "PrivacyPolicyAccepted";

void GotoDecision() {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName("Decision"));
    }
}

} // namespace

bool PrivacyLogic::IsAccepted() {
    return Engine::Preferences::GetString(Key) == "true";
}

void PrivacyLogic::Start() {
    Update();
    // A restored session goes on to "Main" from the start-up, which asked for consent before that session began.
    if (!IsAccepted() || (TApi::IsInitialised() && TApi::HasSession())) {
        return;
    }
    // A kept account without its session has lost it, most likely to its expiry, since the game last ran.
    const Engine::Ref<UIController> controller = UIController::Instance();
    if (controller && !LastAccount::Mail().empty()) {
        controller->AskToLogInAgain();
    } else {
        GotoDecision();
    }
}

void PrivacyLogic::Update() {
    if (Button) {
        Button->Interactable = Toggle && Toggle->IsOn();
    }
}

void PrivacyLogic::AcceptPrivacyPolicy() {
    if (!Toggle || !Toggle->IsOn()) {
        return;
    }
    Engine::Preferences::SetString(Key, "true");
    Engine::Log::Guard([] { Engine::Preferences::Save(); });
    GotoDecision();
}

void PrivacyLogic::OpenPrivacyPolicy() {
    const std::string& address = Settings::Current()->Links.Privacy;
    if (!address.empty()) {
        Engine::OpenUrl(address);
        return;
    }
    // Each part of the path escaped, so that a blank or a "#" in a folder's name stays part of the path.
    std::string url = "file://";
    for (const std::filesystem::path& part :
         std::filesystem::absolute(Engine::Resources::PathOf("Docs/privacy.html")).relative_path()) {
        url += "/" + Engine::Web::Escape(part.string());
    }
    Engine::OpenUrl(url);
}
