#pragma once

#include "backend/BackendAbstract.h"
#include "config/TutorialSetups.h"

#include <memory>

/// Wraps the real backend. While a tutorial step is active, the lobby's list, a request for a match, a match's state
/// and a sent turn are answered with scripted data, and the runner hears of them on the message bus. The scripted
/// opponent's rating and match count are answered always, and a give-up or nudge in a scripted match succeeds without
/// reaching the server, which has never heard of it; everything else goes to the wrapped backend.
///
/// It raises no events of its own: the facade listens to the wrapped backend.
class BackendTutorial final : public Tovaro::BackendAbstract {
public:
    explicit BackendTutorial(std::unique_ptr<Tovaro::BackendAbstract> wrapped);
    ~BackendTutorial() override;

    /// The wrapper made last, if it is still alive.
    static BackendTutorial* Instance;

    bool IsActive = false;
    /// The lobby of the last scripted "main" step.
    Tutorial::MainSetup mainSetup;

    Engine::Promise<Tovaro::Session> Signup(const std::string& name, const std::string& password,
                                            const std::string& mail) override;
    Engine::Promise<Tovaro::Session> LoginByName(const std::string& name, const std::string& password) override;
    Engine::Promise<Tovaro::Session> LoginByMail(const std::string& mail, const std::string& password) override;
    Engine::Promise<> Logout(Tovaro::SessionArg session) override;
    Engine::Promise<std::vector<Tovaro::Game>> ListGames(Tovaro::SessionArg session) override;
    Engine::Promise<std::vector<Tovaro::RunningGame>> ListRunningGames(Tovaro::SessionArg session) override;
    Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromRandom(Tovaro::SessionArg session) override;
    Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromFriend(Tovaro::SessionArg session,
                                                                         const Tovaro::Friend& challenged) override;
    Engine::Promise<> AcceptGameRunRequest(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame) override;
    Engine::Promise<> DenyGameRunRequest(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame) override;
    Engine::Promise<Tovaro::GameState> GetRunningGameState(Tovaro::SessionArg session,
                                                           const Tovaro::RunningGame& runningGame) override;
    Engine::Promise<> SendTurnToRunningGame(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame,
                                            const Tovaro::NewTurn& turn) override;
    Engine::Promise<> AbandonRunningGame(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame) override;
    Engine::Promise<> ReportCheating(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame,
                                     const Tovaro::GameState& gameState) override;
    Engine::Promise<bool> IsSubscribed(Tovaro::SessionArg session, const std::string& token) override;
    Engine::Promise<> SetSubscribed(Tovaro::SessionArg session, const std::string& token, bool subscribed) override;
    Engine::Promise<> AddFriend(Tovaro::SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> RemoveFriend(Tovaro::SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> BlockFriend(Tovaro::SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<std::vector<Tovaro::Friend>> ListFriends(Tovaro::SessionArg session) override;
    Engine::Promise<> SendChatMessage(Tovaro::SessionArg session, const Tovaro::Player& player, const std::string& text,
                                      const std::string& extra) override;
    Engine::Promise<Tovaro::ChatSession> GetChatMessages(Tovaro::SessionArg session,
                                                         const Tovaro::Player& player) override;
    Engine::Promise<> MarkChatRead(Tovaro::SessionArg session, const Tovaro::Player& player) override;
    Engine::Promise<int> GetRating(Tovaro::SessionArg session, const Tovaro::Player& player) override;
    Engine::Promise<int> GetMatchesStarted(Tovaro::SessionArg session, const Tovaro::Player& player) override;
    Engine::Promise<> SetupPostTutorialState(Tovaro::SessionArg session,
                                             const std::vector<Tovaro::PostTutorialGameState>& states) override;
    Tovaro::Game GetGame() override;
    void SaveSession(Tovaro::SessionArg session) override;
    void ClearSession() override;
    std::optional<Tovaro::Session> LoadSession() override;
    std::optional<Tovaro::Error> GetError() override;
    Engine::Promise<> NudgeOpponent(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame) override;
    void Update() override;
    Engine::Promise<bool> IsUsernameAvailable(Tovaro::SessionArg session, const std::string& username) override;
    Engine::Promise<bool> IsMailAvailable(Tovaro::SessionArg session, const std::string& mail) override;

private:
    std::unique_ptr<Tovaro::BackendAbstract> wrappedBackend;
};
