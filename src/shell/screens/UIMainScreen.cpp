/*
 * Runs the lobby's main screen and the jump into the next waiting match. Being shown consumes a
 * flag on `UIController`, and `TryToGoToOpenGame` then chains two requests: the list of matches,
 * and the state of the one chosen. The session id taken at the start is compared after each
 * answer, so a change of account stops the chain.
 */
#include "shell/screens/UIMainScreen.h"

#include "backend/TApi.h"
#include "engine/core/SceneObject.h"
#include "kit/QxMessenger.h"
#include "shell/UIController.h"
#include "shell/services/AdManager.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <algorithm>

void UIMainScreen::OnCreated() {
    Receive("OnScreenShow", [this] { OnScreenShow(); });
}

void UIMainScreen::Start() {
    QxMessenger::AddListener("ui.mainscreen.decision.open", Object(), [this] { Open(); });
}

void UIMainScreen::OnScreenShow() {
    const Engine::Ref<UIController> controller = UIController::Instance();
    controller->RefreshNameAndRating();
    if (controller->IsAutomaticallyOpenNextGame) {
        // Cleared before the requests start, so that showing the screen again does not jump a
        // second time.
        controller->IsAutomaticallyOpenNextGame = false;
        TryToGoToOpenGame();
    }
}

void UIMainScreen::TryToGoToOpenGame() {
    UIWorking::Watch(TApi::ListRunningGames())
        .Done([session = TApi::SessionId()](const std::vector<Tovaro::RunningGame>& games) {
            // Signed out or in the tutorial meanwhile, the player no longer waits for the next match.
            if (TApi::SessionId() != session) {
                return;
            }
            // The list's own order decides between several waiting matches.
            const auto next = std::ranges::find_if(
                games, [](const Tovaro::RunningGame& game) { return game.IsMyTurn && !game.IsFinished; });
            if (next == games.end()) {
                QxMessenger::Broadcast("gamelist.refresh");
                return;
            }
            const Tovaro::RunningGame& game = *next;
            // The handler captures `game` by copy, because the reference points into a list that
            // need not live until the state arrives.
            UIWorking::Watch(TApi::GetRunningGameState(game)).Done([game, session](const Tovaro::GameState& state) {
                if (TApi::SessionId() != session) {
                    return;
                }
                // Asked only once the state is there, since `DecideShowAd` may advance its counter
                // or clock: a match that could not be loaded does not count as opened.
                if (AdManager::Instance()->DecideShowAd()) {
                    UIController::Instance()->DoAdThenGame(game, state, true, 0);
                } else {
                    UIController::Instance()->DoGame(game, state, true, 0);
                }
            });
        });
}

void UIMainScreen::Open() {
    if (PopupGroup) {
        PopupGroup->SetActive(true);
    }
}

void UIMainScreen::Close() {
    if (PopupGroup) {
        PopupGroup->SetActive(false);
    }
}

void UIMainScreen::RandomPlayer() {
    Close();
    UIController::Instance()->DoNewGameForReals();
}

void UIMainScreen::ChallengeFriend() {
    Close();
    const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
    // Without the screen, the lobby stays as it is rather than going blank.
    if (const Engine::Ref<UIScreen> friends = UIScreenManager::FindScreenByName("FriendsList"); manager && friends) {
        manager->StackScreen(friends);
    }
}
