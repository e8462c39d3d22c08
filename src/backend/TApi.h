#pragma once

#include "backend/BackendAbstract.h"
#include "backend/IBackendTracking.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The one way from the game's code to its backend: every operation is forwarded with the current session.
///
/// It keeps the session after sign-up and login and forgets it before logging out, raises `OnNewRunRequest` when a
/// request for a match resolves, and turns an unhandled rejection after an expired session into `OnInvalidSession`.
/// Everything runs on the main thread.
namespace TApi {

/// What `Initialise` is handed. `app/` makes the backends from the settings.
struct Backends {
    std::unique_ptr<Tovaro::BackendAbstract> Main;
    std::unique_ptr<Tovaro::IBackendTracking> Tracking;
    /// Wraps the main backend, which it is given to keep; every call then goes through the wrapper.
    std::function<std::unique_ptr<Tovaro::BackendAbstract>(std::unique_ptr<Tovaro::BackendAbstract>)> Wrap;
};

/// The id under which the servers know the game.
extern std::string GAME_ID;

/// The signed-in player's session, if any. Only sign-up, login, logout and `Initialise` change it.
extern std::optional<Tovaro::Session> Session;

extern Engine::Signal<Tovaro::RunningGameRequest> OnNewRunRequest;
extern Engine::Signal<Tovaro::RunningGame> OnNewRunningGameStateForYou;
extern Engine::Signal<Tovaro::Player> OnChatSessionUpdate;
extern Engine::Signal<> OnFriendsUpdate;
extern Engine::Signal<> OnInvalidSession;

/// Sets the facade up in the order that matters: the game id, the rejection hook, the backends and their events,
/// then the stored session. Its game record's `Id` is `gameId`, and its `Name` the product's name. Calling it again
/// starts afresh, which is what tests do.
void Initialise(const std::string& gameId, const std::function<Backends(const Tovaro::Game&)>& makeBackends);

/// Drops the backends and the session, and disconnects the hook.
void Shutdown();

bool IsInitialised();

Tovaro::Game Game();
bool HasSession();
/// The id of the session in force, empty while signed out. An answer to a request made under another session is no
/// longer the player's to act on.
std::string SessionId();

Engine::Promise<Tovaro::Session> Signup(const std::string& name, const std::string& password, const std::string& mail);
Engine::Promise<Tovaro::Session> LoginByMail(const std::string& mail, const std::string& password);
Engine::Promise<Tovaro::Session> LoginByName(const std::string& name, const std::string& password);
/// The player is logged out here at once, whatever the server answers.
Engine::Promise<> Logout();

Engine::Promise<bool> IsUsernameAvailable(const std::string& username);
Engine::Promise<bool> IsMailAvailable(const std::string& mail);
Engine::Promise<std::vector<Tovaro::Game>> ListGames();
Engine::Promise<std::vector<Tovaro::RunningGame>> ListRunningGames();
/// `OnNewRunRequest` is raised before the callbacks of the returned promise run.
Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromRandom();
Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromFriend(const Tovaro::Friend& challenged);
Engine::Promise<> AddFriend(const std::string& nameFriend);
Engine::Promise<> RemoveFriend(const std::string& nameFriend);
Engine::Promise<> BlockFriend(const std::string& nameFriend);
Engine::Promise<std::vector<Tovaro::Friend>> ListFriends();
Engine::Promise<> AcceptGameRunRequest(const Tovaro::RunningGame& runningGame);
Engine::Promise<> DenyGameRunRequest(const Tovaro::RunningGame& runningGame);
Engine::Promise<> NudgeOpponent(const Tovaro::RunningGame& runningGame);
Engine::Promise<Tovaro::GameState> GetRunningGameState(const Tovaro::RunningGame& runningGame);
Engine::Promise<> SendTurnToRunningGame(const Tovaro::RunningGame& runningGame, const Tovaro::NewTurn& turn);
Engine::Promise<> AbandonRunningGame(const Tovaro::RunningGame& runningGame);
Engine::Promise<> ReportCheating(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& gameState);
Engine::Promise<bool> IsSubscribed(const std::string& token);
Engine::Promise<> SetSubscribed(const std::string& token, bool subscribed);
Engine::Promise<> SetupPostTutorialState(const std::vector<Tovaro::PostTutorialGameState>& states);
Engine::Promise<> SendChatMessage(const Tovaro::Player& player, const std::string& text, const std::string& extra);
Engine::Promise<Tovaro::ChatSession> GetChatMessages(const Tovaro::Player& player);
Engine::Promise<> MarkChatRead(const Tovaro::Player& player);
Engine::Promise<int> GetRating(const Tovaro::Player& player);
Engine::Promise<int> GetMatchesStarted(const Tovaro::Player& player);

Tovaro::Game GetGame();
/// Stores the current session on the device.
void SaveSession();
/// Removes the stored session; `Session` stays.
void ClearSession();
/// The stored session; `Session` stays.
std::optional<Tovaro::Session> LoadSession();
std::optional<Tovaro::Error> GetError();
/// The backend's periodic work.
void Update();

void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId, int versionNr);
void Track(const std::string& userId, const std::string& mapId, const std::string& eventId,
           const std::string& runningGameId, int versionNr);

} // namespace TApi
