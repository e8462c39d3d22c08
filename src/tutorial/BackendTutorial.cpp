/*
 * Wraps another backend and answers part of its interface itself, so that a tutorial can be played
 * without the server's matches. Two tests decide who answers. While `IsActive`, listing matches,
 * asking for a random one, reading a match's state and sending a turn stay local, and each of the
 * last three also broadcasts a message. Abandoning, nudging and the two player statistics stay
 * local when the opponent's id is the scripted one, whether or not `IsActive` is set. The
 * remaining calls go to `wrappedBackend` unchanged.
 */
#include "tutorial/BackendTutorial.h"

#include "backend/TimeUtils.h"
#include "engine/core/Random.h"
#include "kit/QxMessenger.h"

#include <utility>

namespace {

/// The scripted opponent of every tutorial match.
const std::string OpponentId = "opponent";
// Fixed answers for the scripted opponent, given by `GetRating` and `GetMatchesStarted` in place
// of a question to the server.
constexpr int OpponentRating = 1500;
constexpr int OpponentMatchesStarted = 11;

bool IsScriptedOpponent(const Tovaro::Player& player) {
    return player.Id == OpponentId;
}

/// A scripted lobby's row, which the server has never heard of.
bool IsScriptedMatch(const Tovaro::RunningGame& runningGame) {
    // `Opponent` may be unset; such a match counts as a real one and goes to the wrapped backend.
    return runningGame.Opponent && IsScriptedOpponent(*runningGame.Opponent);
}

} // namespace

BackendTutorial* BackendTutorial::Instance = nullptr;

// `wrapped` must not be null, as it is asked for its game here. Base classes are initialized
// before members, so that call comes before the pointer is moved from.
BackendTutorial::BackendTutorial(std::unique_ptr<Tovaro::BackendAbstract> wrapped)
    : BackendAbstract(wrapped->GetGame()), wrappedBackend(std::move(wrapped)) {
    Instance = this;
}

BackendTutorial::~BackendTutorial() {
    // If a second object was made meanwhile, `Instance` already names that one and must survive
    // this destructor.
    if (Instance == this) {
        Instance = nullptr;
    }
}

Engine::Promise<Tovaro::Session> BackendTutorial::Signup(const std::string& name, const std::string& password,
                                                         const std::string& mail) {
    return wrappedBackend->Signup(name, password, mail);
}

Engine::Promise<Tovaro::Session> BackendTutorial::LoginByName(const std::string& name, const std::string& password) {
    return wrappedBackend->LoginByName(name, password);
}

Engine::Promise<Tovaro::Session> BackendTutorial::LoginByMail(const std::string& mail, const std::string& password) {
    return wrappedBackend->LoginByMail(mail, password);
}

Engine::Promise<> BackendTutorial::Logout(Tovaro::SessionArg session) {
    return wrappedBackend->Logout(session);
}

Engine::Promise<std::vector<Tovaro::Game>> BackendTutorial::ListGames(Tovaro::SessionArg session) {
    return wrappedBackend->ListGames(session);
}

Engine::Promise<std::vector<Tovaro::RunningGame>> BackendTutorial::ListRunningGames(Tovaro::SessionArg session) {
    if (!IsActive) {
        return wrappedBackend->ListRunningGames(session);
    }
    // Read once, so that the rows share one moment. With now at 1000000 and a last change delta of
    // -3600, a row shows 996400, an hour ago, whenever the tutorial is played.
    const int now = TimeUtils::UnixTimeNow();
    std::vector<Tovaro::RunningGame> rows;
    rows.reserve(mainSetup.games.size());
    for (const Tutorial::Game& row : mainSetup.games) {
        // A new id per row and call: rows cannot be matched between two listings by `Id`. What
        // marks them as scripted is `OpponentId`, by which later calls recognise them, so it must
        // stay in each row.
        rows.push_back({
            .Id = Engine::Random::Guid(),
            .Game = GetGame(),
            .Name = row.name,
            .Opponent = Tovaro::Player{.Id = OpponentId, .Name = row.nameOpponent},
            .IsMyTurn = row.isMyTurn,
            .TimestampLastChange = now + row.timestamptLastChangeDelta,
            .TimestampActionRequired = now + row.timestamptActionRequired,
            .IsFinished = row.isFinished,
            .IsWinner = row.isWinner,
            .IsLooser = row.isLooser,
            .IsNudgeAllowed = row.isNudgeAllowed,
        });
    }
    return Engine::Promise<std::vector<Tovaro::RunningGame>>::Resolved(std::move(rows));
}

Engine::Promise<Tovaro::RunningGameRequest> BackendTutorial::RequestGameRunFromRandom(Tovaro::SessionArg session) {
    if (!IsActive) {
        return wrappedBackend->RequestGameRunFromRandom(session);
    }
    QxMessenger::Broadcast<>("backend.tutorial.request-game-run-from-random");
    // The promise is already resolved, and its ids are the same on each call, so they tell no two
    // requests apart.
    return Engine::Promise<Tovaro::RunningGameRequest>::Resolved({.Id = "dummy", .RunningGameId = "dummy"});
}

Engine::Promise<Tovaro::RunningGameRequest>
BackendTutorial::RequestGameRunFromFriend(Tovaro::SessionArg session, const Tovaro::Friend& challenged) {
    return wrappedBackend->RequestGameRunFromFriend(session, challenged);
}

Engine::Promise<> BackendTutorial::AcceptGameRunRequest(Tovaro::SessionArg session,
                                                        const Tovaro::RunningGame& runningGame) {
    return wrappedBackend->AcceptGameRunRequest(session, runningGame);
}

Engine::Promise<> BackendTutorial::DenyGameRunRequest(Tovaro::SessionArg session,
                                                      const Tovaro::RunningGame& runningGame) {
    return wrappedBackend->DenyGameRunRequest(session, runningGame);
}

Engine::Promise<Tovaro::GameState> BackendTutorial::GetRunningGameState(Tovaro::SessionArg session,
                                                                        const Tovaro::RunningGame& runningGame) {
    if (!IsActive) {
        return wrappedBackend->GetRunningGameState(session, runningGame);
    }
    // Neither argument is looked at: while the tutorial is active, each match asked for gives the
    // same state, with just its id set here.
    QxMessenger::Broadcast<>("backend.tutorial.get-running-game-state");
    return Engine::Promise<Tovaro::GameState>::Resolved({.Id = "dummy"});
}

Engine::Promise<> BackendTutorial::SendTurnToRunningGame(Tovaro::SessionArg session,
                                                         const Tovaro::RunningGame& runningGame,
                                                         const Tovaro::NewTurn& turn) {
    if (!IsActive) {
        return wrappedBackend->SendTurnToRunningGame(session, runningGame, turn);
    }
    // The template arguments fix the message's types: an optional session, the match and the turn.
    // The turn goes nowhere else, so a listener has to take it from here.
    QxMessenger::Broadcast<std::optional<Tovaro::Session>, Tovaro::RunningGame, Tovaro::NewTurn>(
        "backend.tutorial.send-turn-to-running-game", session, runningGame, turn);
    return Engine::Promise<>::Resolved();
}

Engine::Promise<> BackendTutorial::AbandonRunningGame(Tovaro::SessionArg session,
                                                      const Tovaro::RunningGame& runningGame) {
    // Tested by the row and not by `IsActive`, since a scripted row may still be on show after the
    // tutorial has ended, and the server does not know it.
    if (IsScriptedMatch(runningGame)) {
        return Engine::Promise<>::Resolved();
    }
    return wrappedBackend->AbandonRunningGame(session, runningGame);
}

Engine::Promise<> BackendTutorial::ReportCheating(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame,
                                                  const Tovaro::GameState& gameState) {
    return wrappedBackend->ReportCheating(session, runningGame, gameState);
}

Engine::Promise<bool> BackendTutorial::IsSubscribed(Tovaro::SessionArg session, const std::string& token) {
    return wrappedBackend->IsSubscribed(session, token);
}

Engine::Promise<> BackendTutorial::SetSubscribed(Tovaro::SessionArg session, const std::string& token,
                                                 bool subscribed) {
    return wrappedBackend->SetSubscribed(session, token, subscribed);
}

Engine::Promise<> BackendTutorial::AddFriend(Tovaro::SessionArg session, const std::string& nameFriend) {
    return wrappedBackend->AddFriend(session, nameFriend);
}

Engine::Promise<> BackendTutorial::RemoveFriend(Tovaro::SessionArg session, const std::string& nameFriend) {
    return wrappedBackend->RemoveFriend(session, nameFriend);
}

Engine::Promise<> BackendTutorial::BlockFriend(Tovaro::SessionArg session, const std::string& nameFriend) {
    return wrappedBackend->BlockFriend(session, nameFriend);
}

Engine::Promise<std::vector<Tovaro::Friend>> BackendTutorial::ListFriends(Tovaro::SessionArg session) {
    return wrappedBackend->ListFriends(session);
}

Engine::Promise<> BackendTutorial::SendChatMessage(Tovaro::SessionArg session, const Tovaro::Player& player,
                                                   const std::string& text, const std::string& extra) {
    return wrappedBackend->SendChatMessage(session, player, text, extra);
}

Engine::Promise<Tovaro::ChatSession> BackendTutorial::GetChatMessages(Tovaro::SessionArg session,
                                                                      const Tovaro::Player& player) {
    return wrappedBackend->GetChatMessages(session, player);
}

Engine::Promise<> BackendTutorial::MarkChatRead(Tovaro::SessionArg session, const Tovaro::Player& player) {
    return wrappedBackend->MarkChatRead(session, player);
}

Engine::Promise<int> BackendTutorial::GetRating(Tovaro::SessionArg session, const Tovaro::Player& player) {
    // The test needs only `player.Id`. The scripted opponent gets 1500 without a request, with the
    // tutorial active or not.
    if (IsScriptedOpponent(player)) {
        return Engine::Promise<int>::Resolved(OpponentRating);
    }
    return wrappedBackend->GetRating(session, player);
}

Engine::Promise<int> BackendTutorial::GetMatchesStarted(Tovaro::SessionArg session, const Tovaro::Player& player) {
    if (IsScriptedOpponent(player)) {
        return Engine::Promise<int>::Resolved(OpponentMatchesStarted);
    }
    return wrappedBackend->GetMatchesStarted(session, player);
}

Engine::Promise<> BackendTutorial::SetupPostTutorialState(Tovaro::SessionArg session,
                                                          const std::vector<Tovaro::PostTutorialGameState>& states) {
    // No `IsActive` check, so the states reach the wrapped backend even if the tutorial is still
    // active at this point.
    return wrappedBackend->SetupPostTutorialState(session, states);
}

Tovaro::Game BackendTutorial::GetGame() {
    return wrappedBackend->GetGame();
}

void BackendTutorial::SaveSession(Tovaro::SessionArg session) {
    // This class keeps no session of its own: saving, clearing and loading all act on the wrapped
    // backend's, so the three must go to the same place.
    wrappedBackend->SaveSession(session);
}

void BackendTutorial::ClearSession() {
    wrappedBackend->ClearSession();
}

std::optional<Tovaro::Session> BackendTutorial::LoadSession() {
    return wrappedBackend->LoadSession();
}

std::optional<Tovaro::Error> BackendTutorial::GetError() {
    // Calls answered locally leave no error here; what comes back is the wrapped backend's alone.
    return wrappedBackend->GetError();
}

Engine::Promise<> BackendTutorial::NudgeOpponent(Tovaro::SessionArg session, const Tovaro::RunningGame& runningGame) {
    // Resolved without effect, so the caller sees a nudge that succeeded.
    if (IsScriptedMatch(runningGame)) {
        return Engine::Promise<>::Resolved();
    }
    return wrappedBackend->NudgeOpponent(session, runningGame);
}

void BackendTutorial::Update() {
    // Passed on during the tutorial too, since the wrapped backend still serves the other calls
    // then.
    wrappedBackend->Update();
}

Engine::Promise<bool> BackendTutorial::IsUsernameAvailable(Tovaro::SessionArg session, const std::string& username) {
    return wrappedBackend->IsUsernameAvailable(session, username);
}

Engine::Promise<bool> BackendTutorial::IsMailAvailable(Tovaro::SessionArg session, const std::string& mail) {
    return wrappedBackend->IsMailAvailable(session, mail);
}
