/*
 * Turns the signed-in player's name into an avatar address each time the object is enabled, and
 * has the picture registry fill the picture beside it.
 */
#include "shell/services/SetAvatar.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "shell/services/UISprites.h"

std::string SetAvatar::GetAvatarUrl(const std::string& name) {
    // No address at all, rather than one that names nobody or no service: callers then show the fallback.
    const std::string& base = Settings::Current()->AvatarUrl;
    if (base.empty() || name.empty()) {
        return {};
    }
    // Nothing is put between base and name, so the setting must end with its own separator.
    return base + Engine::Web::EscapeQueryValue(name) + "/128?format=png";
}

void SetAvatar::OnEnable() {
    const std::optional<Tovaro::Session>& session = TApi::Session;
    if (!session || !session->Me.Player.Name) {
        Engine::Log::Warning("Failed to get player name: {}",
                             session ? "the player has no name" : "nobody is signed in");
        return;
    }
    // A routine still waiting from an earlier enabling would otherwise set its picture too.
    StopRoutines();
    StartRoutine(Show(GetAvatarUrl(*session->Me.Player.Name)));
}

Engine::Routine SetAvatar::Show(std::string url) {
    while (!UISprites::Instance()) {
        co_yield Engine::NextFrame{};
    }
    avatar = Object().GetComponent<Engine::Picture>();
    UISprites::Instance()->SetImageByUrlOrName(url, avatar);
}
