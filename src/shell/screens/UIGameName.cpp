/*
 * Fills the opponent's header from the match held by `Data`. `Refresh` writes the name at once and
 * may then ask for a rating and a picture, whose answers come later through promises. `generation`
 * ties them together: every refresh raises it, and an answer that carries an older number is
 * dropped. `shownId` decides whether the rating and picture on screen may stay in the meantime.
 */
#include "shell/screens/UIGameName.h"

#include "backend/TApi.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/RankingsManager.h"
#include "shell/services/SetAvatar.h"
#include "shell/services/UISprites.h"

#include <fmt/core.h>

#include <exception>

namespace {

void SetActive(const Engine::Ref<Engine::Component>& component, bool active) {
    if (component) {
        component->Object().SetActive(active);
    }
}

} // namespace

void UIGameName::OnCreated() {
    if (Avatar) {
        placeholder = Avatar->Sprite;
    }
}

void UIGameName::Start() {
    QxMessenger::AddListener<GameLoop*>("gamesetup", Object(), [this](GameLoop*) { Refresh(); });
}

void UIGameName::Refresh() {
    // Raised before any request goes out: if it was 4, this refresh is 5, and an answer still on
    // its way for 4 no longer matches.
    const std::uint64_t mine = ++generation;
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->TovaroRunningGame || !data->TovaroRunningGame->Opponent || !TextMain) {
        ShowUnknown();
        return;
    }
    try {
        const Tovaro::RunningGame& game = *data->TovaroRunningGame;
        const Tovaro::Player opponent = *game.Opponent;
        const std::string name = opponent.Name.value_or("");
        const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
        // What is shown of the same opponent stays while it is asked for again; another's goes at once.
        const std::string id = opponent.Id.value_or("");
        // Two opponents without an id cannot be told apart, so an empty id counts as a change each
        // time.
        if (id != shownId || id.empty()) {
            shownId = id;
            SetActive(TextSub, false);
            if (Avatar && placeholder) {
                Avatar->Sprite = *placeholder;
            }
        }
        TextMain->Text = name;
        if (opponent.HasId() && rankings && rankings->isRanked) {
            SetActive(Avatar, true);
            // The reference is tested before `generation` is read, since the answer may come after
            // the header is gone.
            const auto isCurrent = [self = Engine::Ref(this), mine] { return self && self->generation == mine; };
            TApi::GetRating(opponent).Then([self = Engine::Ref(this), isCurrent](int rating) {
                if (!isCurrent() || !self->TextSub) {
                    return;
                }
                if (rating > 0) {
                    self->TextSub->Text = fmt::format("rating: {}", rating);
                }
                SetActive(self->TextSub, rating > 0);
            });
        } else {
            SetActive(TextSub, false);
            SetActive(Avatar, false);
        }
        // This has to follow the branch above, which may just have switched the avatar's object
        // off; then no picture is asked for.
        if (IsEnabled() && Object().IsActiveInHierarchy() && Avatar && Avatar->Object().IsActiveInHierarchy()) {
            ShowAvatar(SetAvatar::GetAvatarUrl(game.VisibleName()));
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("the opponent's header could not be shown: {}", e.what());
        ShowUnknown();
    }
}

void UIGameName::ShowUnknown() {
    ++generation;
    // With this empty, the next refresh starts from the placeholder, whoever the opponent is.
    shownId.clear();
    if (TextMain) {
        TextMain->Text = "???";
    }
    SetActive(TextSub, false);
    SetActive(Avatar, false);
}

void UIGameName::ShowAvatar(const std::string& url) {
    const Engine::Ref<UISprites> sprites = UISprites::Instance();
    if (url.empty() || !sprites) {
        return;
    }
    sprites->GetByUrlOrName(url).Then([self = Engine::Ref(this), mine = generation](const Engine::Sprite& sprite) {
        if (self && self->generation == mine && self->Avatar) {
            self->Avatar->Sprite = sprite;
        }
    });
}
