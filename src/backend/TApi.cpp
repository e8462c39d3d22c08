/*
 * Holds one backend and one tracking sink for the whole process and forwards calls to them,
 * passing the global session along wherever the backend takes one. A call goes through Backend()
 * or Get(), which throw while no facade is installed, and mostly hands back the backend's own
 * promise. Sign-ups and logins pass through Keep, which sets the session that later calls send;
 * requests for a match pass through Announce, which raises a signal. Events that the backend
 * raises itself are relayed to the signals here by connections that the facade owns.
 */
#include "backend/TApi.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Promises.h"

#include <utility>

namespace TApi {

// Set before the backends are made, and left as it is by Shutdown.
std::string GAME_ID;
std::optional<Tovaro::Session> Session;

// The signals live outside the facade, so listeners stay connected through Shutdown and a new
// Initialise. This one has two sources: the backend's event of the same name, and Announce.
Engine::Signal<Tovaro::RunningGameRequest> OnNewRunRequest;
Engine::Signal<Tovaro::RunningGame> OnNewRunningGameStateForYou;
Engine::Signal<Tovaro::Player> OnChatSessionUpdate;
Engine::Signal<> OnFriendsUpdate;
Engine::Signal<> OnInvalidSession;

namespace {

// Members are destroyed in reverse order, so the connections go before the backend whose signals
// they hang on.
struct Facade {
    std::unique_ptr<Tovaro::BackendAbstract> Backend;
    std::unique_ptr<Tovaro::IBackendTracking> Tracking;
    std::vector<Engine::Connection> Connections;
};

// Created on first use, and returned by reference so that Initialise and Shutdown can replace what
// it holds.
std::unique_ptr<Facade>& Instance() {
    static std::unique_ptr<Facade> facade;
    return facade;
}

// Throws before Initialise and after Shutdown, so the forwarding functions need no check of their
// own.
Facade& Get() {
    if (!Instance()) {
        throw Engine::InvalidOperationError("the backend facade is not initialised");
    }
    return *Instance();
}

Tovaro::BackendAbstract& Backend() {
    return *Get().Backend;
}

// The failure does not say what kind of error it was, so the backend's last error is asked. When a
// request that nobody handles meets an expired session, OnInvalidSession is raised first and the
// failure is then logged like any other.
void OnUnhandledRejection(const Engine::Failure& failure) {
    if (const auto error = Backend().GetError(); error && error->Type == Tovaro::ErrorType::INVALID_SESSION) {
        OnInvalidSession.Emit();
    }
    Engine::Log::Exception(failure);
}

/// Stores the session that a sign-up or login brings, before anyone who waits for it hears of it.
Engine::Promise<Tovaro::Session> Keep(const Engine::Promise<Tovaro::Session>& signedIn) {
    // A rejected sign-in skips this callback, so the stored session and the one in force stay as
    // they were.
    return signedIn.Then([](const Tovaro::Session& session) {
        Backend().SaveSession(session);
        Session = session;
        return session;
    });
}

/// Raises `OnNewRunRequest` before the caller's own callbacks run, and hands back the backend's promise.
Engine::Promise<Tovaro::RunningGameRequest> Announce(const Engine::Promise<Tovaro::RunningGameRequest>& request) {
    // The caller gets the request itself and not the promise that Then makes, so its callbacks are
    // attached to the same promise, after this one.
    request.Then([](const Tovaro::RunningGameRequest& resolved) { OnNewRunRequest.Emit(resolved); });
    return request;
}

} // namespace

// Builds the facade in a local variable and installs it near the end. If makeBackends throws or a
// backend is missing, the old facade is already gone and the new one was never installed, so
// IsInitialised says false.
void Initialise(const std::string& gameId, const std::function<Backends(const Tovaro::Game&)>& makeBackends) {
    Shutdown();
    auto facade = std::make_unique<Facade>();
    GAME_ID = gameId;
    // The facade owns the connection, so the hook is dropped with it if a later step throws.
    facade->Connections.push_back(Engine::Promises::OnUnhandledRejection().Connect(OnUnhandledRejection));

    const Tovaro::Game game{.Id = GAME_ID, .Name = Engine::Application().ProductName};
    Backends backends = makeBackends(game);
    if (!backends.Main || !backends.Tracking) {
        throw Engine::MissingArgumentError("the facade needs a backend and a tracking sink");
    }
    // Taken before Main is moved away. The relays below listen to this inner backend, not to a
    // wrapper around it, and moving the pointer leaves the object where it is.
    Tovaro::BackendAbstract& main = *backends.Main;
    facade->Connections.push_back(
        main.OnChatSessionUpdate.Connect([](const auto& player) { OnChatSessionUpdate.Emit(player); }));
    facade->Connections.push_back(
        main.OnNewRunRequest.Connect([](const auto& request) { OnNewRunRequest.Emit(request); }));
    facade->Connections.push_back(main.OnNewRunningGameStateForYou.Connect(
        [](const auto& runningGame) { OnNewRunningGameStateForYou.Emit(runningGame); }));
    facade->Connections.push_back(main.OnFriendsUpdate.Connect([] { OnFriendsUpdate.Emit(); }));

    // With an empty Wrap the main backend is used directly.
    facade->Backend = backends.Wrap ? backends.Wrap(std::move(backends.Main)) : std::move(backends.Main);
    facade->Tracking = std::move(backends.Tracking);
    Instance() = std::move(facade);
    // Must follow the installation, because Backend() throws without a facade. Loading can also
    // ready the backend: BackendBaasbox takes the stored id into use for its requests.
    Session = Backend().LoadSession();
}

// Without a facade this only resets the session, so Initialise can call it first every time. It
// does not ask the backend to remove the stored copy, which the next Initialise can load.
void Shutdown() {
    // The hook goes before the backends, which it would ask.
    if (Instance()) {
        Instance()->Connections.clear();
    }
    Instance().reset();
    Session.reset();
}

bool IsInitialised() {
    return Instance() != nullptr;
}

Tovaro::Game Game() {
    return Backend().GetGame();
}

// Tells only whether a session is held here; one that the server has ended still counts until it
// is reset.
bool HasSession() {
    return Session.has_value();
}

// Returns a copy, which a caller can keep while a request runs and compare with the id in force
// when the answer comes.
std::string SessionId() {
    return Session ? Session->Id : std::string();
}

Engine::Promise<Tovaro::Session> Signup(const std::string& name, const std::string& password, const std::string& mail) {
    return Keep(Backend().Signup(name, password, mail));
}

Engine::Promise<Tovaro::Session> LoginByMail(const std::string& mail, const std::string& password) {
    return Keep(Backend().LoginByMail(mail, password));
}

Engine::Promise<Tovaro::Session> LoginByName(const std::string& name, const std::string& password) {
    return Keep(Backend().LoginByName(name, password));
}

Engine::Promise<> Logout() {
    Backend().ClearSession();
    // The old session is kept aside for the backend's Logout while the global one is emptied, so
    // HasSession is already false when the request goes out. Without a session the server is not
    // asked, and the promise is resolved from the start.
    const std::optional<Tovaro::Session> ending = std::exchange(Session, std::nullopt);
    return ending ? Backend().Logout(ending) : Engine::Promise<>::Resolved();
}

// An empty session is forwarded as it is. None of the forwarding functions below checks for one;
// that is left to the backend.
Engine::Promise<bool> IsUsernameAvailable(const std::string& username) {
    return Backend().IsUsernameAvailable(Session, username);
}

Engine::Promise<bool> IsMailAvailable(const std::string& mail) {
    return Backend().IsMailAvailable(Session, mail);
}

Engine::Promise<std::vector<Tovaro::Game>> ListGames() {
    return Backend().ListGames(Session);
}

Engine::Promise<std::vector<Tovaro::RunningGame>> ListRunningGames() {
    return Backend().ListRunningGames(Session);
}

// A rejected request raises no signal.
Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromRandom() {
    return Announce(Backend().RequestGameRunFromRandom(Session));
}

Engine::Promise<Tovaro::RunningGameRequest> RequestGameRunFromFriend(const Tovaro::Friend& challenged) {
    return Announce(Backend().RequestGameRunFromFriend(Session, challenged));
}

Engine::Promise<> AddFriend(const std::string& nameFriend) {
    return Backend().AddFriend(Session, nameFriend);
}

Engine::Promise<> RemoveFriend(const std::string& nameFriend) {
    return Backend().RemoveFriend(Session, nameFriend);
}

Engine::Promise<> BlockFriend(const std::string& nameFriend) {
    return Backend().BlockFriend(Session, nameFriend);
}

Engine::Promise<std::vector<Tovaro::Friend>> ListFriends() {
    return Backend().ListFriends(Session);
}

Engine::Promise<> AcceptGameRunRequest(const Tovaro::RunningGame& runningGame) {
    return Backend().AcceptGameRunRequest(Session, runningGame);
}

Engine::Promise<> DenyGameRunRequest(const Tovaro::RunningGame& runningGame) {
    return Backend().DenyGameRunRequest(Session, runningGame);
}

Engine::Promise<> NudgeOpponent(const Tovaro::RunningGame& runningGame) {
    return Backend().NudgeOpponent(Session, runningGame);
}

Engine::Promise<Tovaro::GameState> GetRunningGameState(const Tovaro::RunningGame& runningGame) {
    return Backend().GetRunningGameState(Session, runningGame);
}

Engine::Promise<> SendTurnToRunningGame(const Tovaro::RunningGame& runningGame, const Tovaro::NewTurn& turn) {
    return Backend().SendTurnToRunningGame(Session, runningGame, turn);
}

Engine::Promise<> AbandonRunningGame(const Tovaro::RunningGame& runningGame) {
    return Backend().AbandonRunningGame(Session, runningGame);
}

Engine::Promise<> ReportCheating(const Tovaro::RunningGame& runningGame, const Tovaro::GameState& gameState) {
    return Backend().ReportCheating(Session, runningGame, gameState);
}

Engine::Promise<bool> IsSubscribed(const std::string& token) {
    return Backend().IsSubscribed(Session, token);
}

Engine::Promise<> SetSubscribed(const std::string& token, bool subscribed) {
    return Backend().SetSubscribed(Session, token, subscribed);
}

Engine::Promise<> SetupPostTutorialState(const std::vector<Tovaro::PostTutorialGameState>& states) {
    return Backend().SetupPostTutorialState(Session, states);
}

Engine::Promise<> SendChatMessage(const Tovaro::Player& player, const std::string& text, const std::string& extra) {
    return Backend().SendChatMessage(Session, player, text, extra);
}

Engine::Promise<Tovaro::ChatSession> GetChatMessages(const Tovaro::Player& player) {
    return Backend().GetChatMessages(Session, player);
}

Engine::Promise<> MarkChatRead(const Tovaro::Player& player) {
    return Backend().MarkChatRead(Session, player);
}

Engine::Promise<int> GetRating(const Tovaro::Player& player) {
    return Backend().GetRating(Session, player);
}

Engine::Promise<int> GetMatchesStarted(const Tovaro::Player& player) {
    return Backend().GetMatchesStarted(Session, player);
}

Tovaro::Game GetGame() {
    return Backend().GetGame();
}

// While signed out this passes an empty session, which StoredSession writes as null.
void SaveSession() {
    Backend().SaveSession(Session);
}

// A later SaveSession puts the session back, since the one in force is kept.
void ClearSession() {
    Backend().ClearSession();
}

std::optional<Tovaro::Session> LoadSession() {
    return Backend().LoadSession();
}

std::optional<Tovaro::Error> GetError() {
    return Backend().GetError();
}

// Throws without a facade, so a loop that calls it must start after Initialise and stop before
// Shutdown.
void Update() {
    Backend().Update();
}

// Goes straight to the tracking sink, past any wrapper around the backend and without the session.
void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId, int versionNr) {
    Get().Tracking->Track(mapId, eventId, runningGameId, versionNr);
}

// The number of strings picks the overload: with four, the first is the user's id; with three,
// there is none. Leaving one out still compiles and shifts the meaning of the others.
void Track(const std::string& userId, const std::string& mapId, const std::string& eventId,
           const std::string& runningGameId, int versionNr) {
    Get().Tracking->Track(userId, mapId, eventId, runningGameId, versionNr);
}

} // namespace TApi
