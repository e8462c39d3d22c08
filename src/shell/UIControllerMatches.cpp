// The match side of the lobby's controller: new matches, opening one on the play screen, and its buttons.
#include "backend/TApi.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/RankingsManager.h"
#include "shell/FriendsManager.h"
#include "shell/UIController.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

namespace {

void Goto(std::string_view screen) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreen(UIScreenManager::FindScreenByName(screen));
    }
}

/// What opening a match writes, with or without an advert before it.
void Store(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& state, bool showReplay,
           std::int32_t startAtReplayIdxOffset) {
    // The play screen takes the match from `Data`, so this has to be written before any change of
    // screen. The state and the match are set together, as they describe the same game.
    if (const Engine::Ref<Data> data = Data::Instance()) {
        data->TovaroGameState = state;
        data->TovaroRunningGame = runningGame;
        data->HasData = true;
        data->ShowReplay = showReplay;
        data->StartAtReplayIdxOffset = startAtReplayIdxOffset;
    }
    if (const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance()) {
        rankings->SetRankingFromGame(runningGame);
    }
}

} // namespace

void UIController::DoNewGame() {
    const Engine::Ref<FriendsManager> friends = FriendsManager::Instance();
    const Engine::Ref<Data> data = Data::Instance();
    // `HasFriends` looks at the list as last downloaded, so one that has not arrived yet counts as
    // no friends and a random opponent is asked for. A tutorial skips the choice as well.
    if (!friends || !friends->HasFriends() || (data && data->IsTutorialActive)) {
        DoNewGameForReals();
    } else {
        QxMessenger::Broadcast("ui.mainscreen.decision.open");
    }
}

void UIController::DoNewGameForReals() {
    UIWorking::Watch(TApi::RequestGameRunFromRandom())
        .Then(
            [](const Tovaro::RunningGameRequest& request) {
                // Only the request is tracked here; no match is opened, since the answer is a
                // request and not yet a running game.
                TApi::Track("unknown", "game_new", request.Id, Version::Nr);
            },
            [](const Engine::Failure& failure) {
                // This request's own failure: the backend's last recorded error may be an older one.
                Engine::Log::Exception(failure);
                if (const Engine::Ref<UIModal> modal = UIModal::Instance()) {
                    modal->Show(failure.Message());
                }
            });
}

void UIController::DoGame(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& state, bool showReplay,
                          std::int32_t startAtReplayIdxOffset) {
    // The match is stored first, then announced, then shown, so that both listeners and the play
    // screen find it in `Data`.
    Store(runningGame, state, showReplay, startAtReplayIdxOffset);
    QxMessenger::Broadcast<const Tovaro::RunningGame&>("no.more.surprise", runningGame);
    Goto("Playscreen");
}

void UIController::DoAdThenGame(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& state, bool showReplay,
                                std::int32_t startAtReplayIdxOffset) {
    // Stored before the advert, so that the match is already in `Data` when the advert is over.
    // Unlike `DoGame`, this does not send "no.more.surprise".
    Store(runningGame, state, showReplay, startAtReplayIdxOffset);
    TApi::Track(Engine::NameOf(Engine::Application().Platform), "ad_impression", runningGame.Id, Version::Nr);
    Goto("InterstitialAd");
}

void UIController::DoAbandon() {
    const Engine::Ref<Data> data = Data::Instance();
    // A finished match cannot be given up, and without a match there is nothing to send.
    if (!data || !data->TovaroRunningGame || data->TovaroRunningGame->IsFinished) {
        return;
    }
    // `Data` keeps the match last opened after the player has gone back to the lobby.
    const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
    if (!manager || !manager->IsOpen("Playscreen")) {
        return;
    }
    // Copied, because `Data` may hold another match by the time the answer comes, and the events
    // must name the one given up.
    const Tovaro::RunningGame match = *data->TovaroRunningGame;
    // Kept to recognise the same sign-in when the answer arrives.
    const std::string session = TApi::SessionId();
    UIWorking::Watch(TApi::AbandonRunningGame(match))
        .Then(
            [self = Engine::Ref(this), match, session] {
                TApi::Track("unknown", "abandon", match.Id, Version::Nr);
                const Engine::Ref<Data> open = Data::Instance();
                // After a sign-out there is no user, so an empty one stands in and the events are
                // still sent.
                const Tovaro::User me = TApi::Session ? TApi::Session->Me : Tovaro::User{};
                const std::optional<std::string> opponent =
                    open ? open->TovaroGameState.OtherPlayerId(me.PlayerId()) : std::nullopt;
                TApi::Track(me.Id, "unknown", "lose_abandon", match.Id, Version::Nr);
                // One abandoned match counts as a loss for this player and a win for the other;
                // when no other player is found, only the loss is sent.
                if (opponent) {
                    TApi::Track(*opponent, "unknown", "win_abandon", match.Id, Version::Nr);
                }
                // An answer that comes once the player has signed out, or gone into the tutorial, leaves the screens
                // alone: the lobby would open the tutorial's scripted match in place of its board.
                if (!self || !TApi::HasSession() || TApi::SessionId() != session) {
                    return;
                }
                // Set before the change of screen, because the main screen acts on it when it is
                // shown.
                self->IsAutomaticallyOpenNextGame = true;
                Goto("Main");
            },
            [](const Engine::Failure&) {
                if (const Engine::Ref<UIModal> modal = UIModal::Instance()) {
                    // A fixed message replaces the failure's own. The screen is not changed, so
                    // the player can try again from the match.
                    modal->Show("There was an error sending our turn. Please try again later.");
                }
            });
}

void UIController::DoGoNextAfterGameEnd() {
    // The result display is told to hide first, so that it does not stay over the main screen. The
    // flag, too, has to be set before `Goto`.
    QxMessenger::Broadcast("ui.winlose.hide");
    IsAutomaticallyOpenNextGame = true;
    Goto("Main");
}

void UIController::DoUndo() {
    // This button and the ones below only send a message without data, so they need no check for
    // an open match; the outcome is up to whoever listens.
    QxMessenger::Broadcast("ui.game.undo");
}

void UIController::DoConfirm() {
    QxMessenger::Broadcast("ui.game.confirm");
}

void UIController::DoReplayLeft() {
    QxMessenger::Broadcast("ui.replay.left");
}

void UIController::DoReplayRight() {
    QxMessenger::Broadcast("ui.replay.right");
}
