#pragma once

#include "backend/ChatSession.h"
#include "backend/Error.h"
#include "backend/Friend.h"
#include "backend/Game.h"
#include "backend/GameState.h"
#include "backend/Player.h"
#include "backend/PostTutorialGameState.h"
#include "backend/RunningGame.h"
#include "backend/Session.h"
#include "engine/core/Promise.h"
#include "engine/core/Signal.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tovaro {

/// The session a caller passes: unset before anybody has signed in.
using SessionArg = const std::optional<Session>&;

/// What every backend does: the game server's, the REST server's, the local one and the tutorial's wrapper.
///
/// Nobody but `TApi` calls a backend. Every operation is called on the main thread, and every promise settles there.
/// An operation fails by rejecting its promise; one that a backend does not offer is refused as its header says.
class BackendAbstract {
public:
    explicit BackendAbstract(Game game) : game(std::move(game)) {}
    BackendAbstract(const BackendAbstract&) = delete;
    BackendAbstract& operator=(const BackendAbstract&) = delete;
    virtual ~BackendAbstract() = default;

    // Listeners are called in the order they connected, on the thread that raises; connecting is safe from any.
    Engine::Signal<RunningGameRequest> OnNewRunRequest;
    Engine::Signal<RunningGame> OnNewRunningGameStateForYou;
    /// The other side of the conversation that changed.
    Engine::Signal<Player> OnChatSessionUpdate;
    Engine::Signal<> OnFriendsUpdate;

    virtual Engine::Promise<Session> Signup(const std::string& name, const std::string& password,
                                            const std::string& mail) = 0;
    virtual Engine::Promise<Session> LoginByName(const std::string& name, const std::string& password) = 0;
    virtual Engine::Promise<Session> LoginByMail(const std::string& mail, const std::string& password) = 0;
    virtual Engine::Promise<> Logout(SessionArg session) = 0;
    virtual Engine::Promise<std::vector<Game>> ListGames(SessionArg session) = 0;
    /// Finished matches and unmatched requests included.
    virtual Engine::Promise<std::vector<RunningGame>> ListRunningGames(SessionArg session) = 0;
    virtual Engine::Promise<RunningGameRequest> RequestGameRunFromRandom(SessionArg session) = 0;
    virtual Engine::Promise<RunningGameRequest> RequestGameRunFromFriend(SessionArg session,
                                                                         const Friend& challenged) = 0;
    virtual Engine::Promise<> AcceptGameRunRequest(SessionArg session, const RunningGame& runningGame) = 0;
    virtual Engine::Promise<> DenyGameRunRequest(SessionArg session, const RunningGame& runningGame) = 0;
    virtual Engine::Promise<GameState> GetRunningGameState(SessionArg session, const RunningGame& runningGame) = 0;
    /// The confirmed turn group, and the state after it.
    virtual Engine::Promise<> SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                                    const NewTurn& turn) = 0;
    virtual Engine::Promise<> AbandonRunningGame(SessionArg session, const RunningGame& runningGame) = 0;
    virtual Engine::Promise<> ReportCheating(SessionArg session, const RunningGame& runningGame,
                                             const GameState& gameState) = 0;
    /// Whether remote notifications reach the device with this token.
    virtual Engine::Promise<bool> IsSubscribed(SessionArg session, const std::string& token) = 0;
    virtual Engine::Promise<> SetSubscribed(SessionArg session, const std::string& token, bool subscribed) = 0;
    /// Asks the named player, or confirms what that player asked.
    virtual Engine::Promise<> AddFriend(SessionArg session, const std::string& nameFriend) = 0;
    /// Removes the named friend, or declines the named player's request.
    virtual Engine::Promise<> RemoveFriend(SessionArg session, const std::string& nameFriend) = 0;
    virtual Engine::Promise<> BlockFriend(SessionArg session, const std::string& nameFriend) = 0;
    virtual Engine::Promise<std::vector<Friend>> ListFriends(SessionArg session) = 0;
    virtual Engine::Promise<> SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                              const std::string& extra) = 0;
    virtual Engine::Promise<ChatSession> GetChatMessages(SessionArg session, const Player& player) = 0;
    virtual Engine::Promise<> MarkChatRead(SessionArg session, const Player& player) = 0;
    virtual Engine::Promise<int> GetRating(SessionArg session, const Player& player) = 0;
    virtual Engine::Promise<int> GetMatchesStarted(SessionArg session, const Player& player) = 0;
    /// The scripted first matches of a new account.
    virtual Engine::Promise<> SetupPostTutorialState(SessionArg session,
                                                     const std::vector<PostTutorialGameState>& states) = 0;
    virtual Game GetGame() = 0;
    /// Keeps the session on the device for the next start.
    virtual void SaveSession(SessionArg session) = 0;
    virtual void ClearSession() = 0;
    /// Unset when none is stored, or it can no longer be used.
    virtual std::optional<Session> LoadSession() = 0;
    virtual std::optional<Error> GetError() = 0;
    virtual Engine::Promise<> NudgeOpponent(SessionArg session, const RunningGame& runningGame) = 0;
    /// The backend's periodic work, once a second.
    virtual void Update() = 0;
    virtual Engine::Promise<bool> IsUsernameAvailable(SessionArg session, const std::string& username) = 0;
    virtual Engine::Promise<bool> IsMailAvailable(SessionArg session, const std::string& mail) = 0;

protected:
    // A listener's failure ends the raise and reaches the caller.
    void SendOnNewRunRequest(const RunningGameRequest& request) const { OnNewRunRequest.Emit(request); }
    void SendOnNewRunningGameStateForYou(const RunningGame& runningGame) const {
        OnNewRunningGameStateForYou.Emit(runningGame);
    }
    void SendOnChatSessionUpdate(const Player& player) const { OnChatSessionUpdate.Emit(player); }
    void SendOnFriendsUpdate() const { OnFriendsUpdate.Emit(); }

    /// The title this backend serves.
    const Game game;
};

} // namespace Tovaro
