#pragma once

#include "backend/GameState.h"
#include "backend/Player.h"
#include "backend/RunningGame.h"
#include "engine/core/Connection.h"
#include "engine/core/Failure.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "kit/QxSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

/// The lobby's controller, the target of the buttons of the account, lobby and play screens. Its account side logs
/// in, signs up and out and keeps the header's name and rating; its match side asks for new matches and opens them
/// on the play screen through `Data`. Backend waits show the busy indicator, failures the modal message.
class UIController : public QxSingleton<UIController> {
public:
    Engine::Ref<Engine::InputField> inputLoginName;
    Engine::Ref<Engine::InputField> inputLoginPass;
    Engine::Ref<Engine::InputField> inputSignupName;
    Engine::Ref<Engine::InputField> inputSignupPass;
    Engine::Ref<Engine::InputField> inputSignupPassRepeat;
    Engine::Ref<Engine::InputField> inputSignupMail;
    Engine::Ref<Engine::Label> playerName;
    /// Its object is hidden while there is no rating to show.
    Engine::Ref<Engine::Label> playerRating;
    /// Once set, the main screen opens the next match that waits for the player when it is shown next.
    bool IsAutomaticallyOpenNextGame = false;

    // The account side.
    void DoLogin();
    void DoLogin(const std::string& mail, const std::string& password);
    void DoRegister();
    /// Fills the sign-up form with what was typed elsewhere, so that a sign-up that failed there is tried again here.
    void FillSignup(const std::string& name, const std::string& mail, const std::string& password);
    /// The player's own choice: the account is forgotten on this device.
    void DoLogout();
    /// After the session has been lost: the login form, with the mail of the account last signed in, and a message
    /// that says why.
    void AskToLogInAgain();
    void RefreshNameAndRating();
    /// Never rejected.
    Engine::Promise<std::pair<std::string, std::int32_t>> GetNameAndRating();
    /// The own rating, 0 when unknown; never rejected.
    Engine::Promise<std::int32_t> GetRating();
    /// That player's rating, 0 when it cannot be read; never rejected.
    Engine::Promise<std::int32_t> GetRating(const Tovaro::Player& player);
    /// None without a session and while a tutorial runs.
    std::optional<std::string> GetName() const;
    void DoForum();
    void DoWhatsapp();
    void DoTelegram();

    // The match side.
    /// Offers the choice of opponent when the player has friends; otherwise asks for a random one at once.
    void DoNewGame();
    void DoNewGameForReals();
    void DoGame(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& state, bool showReplay,
                std::int32_t startAtReplayIdxOffset);
    /// Like `DoGame`, behind a house advert.
    void DoAdThenGame(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& state, bool showReplay,
                      std::int32_t startAtReplayIdxOffset);
    /// Gives up the match open on the play screen, shown or under the screen shown; nothing from elsewhere.
    void DoAbandon();
    void DoGoNextAfterGameEnd();
    void DoUndo();
    void DoConfirm();
    void DoReplayLeft();
    void DoReplayRight();

private:
    void Start() override;
    Engine::Routine CoStart();

    /// Rejected with the message of the first check that fails, or with the one of the name or the mail when only
    /// that is taken. Both taken pass: they may be the player's own account, which the sign-up then finishes.
    Engine::Promise<> DoRegisterChecks();
    void RunSignup();
    /// Shows the backend's last error, or the failure's own message when the backend has recorded none.
    void OnError(const Engine::Failure& failure);
    void TApi_OnInvalidSession();
    /// Ends the session and empties the screens of it.
    void SignOut();
    /// Goes to "Main" with the header set and the account's forms emptied, after a login or a sign-up.
    void EnterLobby();
    /// Empties everything on screen that belongs to an account.
    void ForgetAccount();

    Engine::Connection invalidSession;
};
