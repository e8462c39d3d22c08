#pragma once

#include "backend/BackendAbstract.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "kit/QxWorkerThread.h"
#include "server/local/LocalData.h"
#include "server/validation/Protocol.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tovaro {

/// The whole game server inside the process: accounts, friends, chat, matches, random matchmaking, bots and rating.
///
/// Everything lives in "db-local.json" of the persistent data folder. Each operation is one job on a worker thread
/// that reads the whole file, changes it and writes it back, so nothing is kept in memory between jobs. A job holds
/// the file's lock from its read to its write, so any number of programs may share the folder, and each answer comes
/// once its change is on the disk. The rules, the bots and the ratings come from the injected validation entry point.
///
/// It refuses friend requests, cheating reports and notification subscriptions with the recorded error "not
/// available"; accepting, denying and blocking throw at once. It raises none of the contract's events.
class BackendLocal final : public BackendAbstract {
public:
    /// Called on the worker thread, one command at a time.
    using ValidationProcess = std::function<JsonResult(const JsonRequest&, const Game&)>;
    using Data = Local::Data;

    /// Prepares the database on the calling thread, which must be the main thread, and starts the worker. Without a
    /// validation entry point, every operation that needs the rules fails.
    BackendLocal(Game game, ValidationProcess validationProcess);
    ~BackendLocal() override;

    /// The one constructed last, while it lives; null otherwise.
    static BackendLocal* Instance();

    /// Switches the bots to join every open match. Off, and nothing in the game switches it on.
    std::atomic<bool> aiTakesEveryGame = false;

    /// Deletes the database and prepares it afresh, after the jobs queued before.
    Engine::Promise<> Reset();

    Engine::Promise<Session> Signup(const std::string& name, const std::string& password,
                                    const std::string& mail) override;
    Engine::Promise<Session> LoginByName(const std::string& name, const std::string& password) override;
    Engine::Promise<Session> LoginByMail(const std::string& mail, const std::string& password) override;
    Engine::Promise<> Logout(SessionArg session) override;
    Engine::Promise<std::vector<Game>> ListGames(SessionArg session) override;
    /// First the caller's requests that still wait without a match, each under a new id every time.
    Engine::Promise<std::vector<RunningGame>> ListRunningGames(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromRandom(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromFriend(SessionArg session, const Friend& challenged) override;
    Engine::Promise<> AcceptGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> DenyGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<GameState> GetRunningGameState(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                            const NewTurn& turn) override;
    /// Gives the win to the other seat, or, while that seat is free, ends the match unrated. A finished match stays
    /// as it is.
    Engine::Promise<> AbandonRunningGame(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> ReportCheating(SessionArg session, const RunningGame& runningGame,
                                     const GameState& gameState) override;
    Engine::Promise<bool> IsSubscribed(SessionArg session, const std::string& token) override;
    Engine::Promise<> SetSubscribed(SessionArg session, const std::string& token, bool subscribed) override;
    /// Friendship goes one way: only the caller's list changes.
    Engine::Promise<> AddFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> RemoveFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> BlockFriend(SessionArg session, const std::string& nameFriend) override;
    /// Each friend's state is drawn at random on every listing, since nothing here asks or confirms.
    Engine::Promise<std::vector<Friend>> ListFriends(SessionArg session) override;
    Engine::Promise<> SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                      const std::string& extra) override;
    /// Reading leaves the messages unread.
    Engine::Promise<ChatSession> GetChatMessages(SessionArg session, const Player& player) override;
    Engine::Promise<> MarkChatRead(SessionArg session, const Player& player) override;
    /// 0 for a player who has not been rated.
    Engine::Promise<int> GetRating(SessionArg session, const Player& player) override;
    /// Always 12.
    Engine::Promise<int> GetMatchesStarted(SessionArg session, const Player& player) override;
    /// Replaces all of the caller's matches.
    Engine::Promise<> SetupPostTutorialState(SessionArg session,
                                             const std::vector<PostTutorialGameState>& states) override;
    Game GetGame() override;
    void SaveSession(SessionArg session) override;
    void ClearSession() override;
    std::optional<Session> LoadSession() override;
    /// The last of the failures that the player should hear of, until a newer one. A session that the backend does
    /// not know, such as one of a database that was set aside or one replaced by a newer login, is INVALID_SESSION
    /// until the next login or sign-up; everything else is UNKNOWN.
    std::optional<Error> GetError() override;
    Engine::Promise<> NudgeOpponent(SessionArg session, const RunningGame& runningGame) override;
    /// Queues the periodic job: bots, matchmaking and a move in every match where a bot is to move. When a bot has
    /// moved, "gamelist.refresh" is broadcast.
    void Update() override;
    Engine::Promise<bool> IsUsernameAvailable(SessionArg session, const std::string& username) override;
    Engine::Promise<bool> IsMailAvailable(SessionArg session, const std::string& mail) override;

    /// "{prefix}-" and a new random GUID in lower case.
    static std::string GenId(std::string_view prefix);

private:
    /// The result of a bot's "ai" command.
    struct AiTurnResult {
        std::string Turn;
        std::string State;
    };

    /// Runs `change` on the database as one job, and writes the database back unless it is still what was read.
    template <class Function, class T = std::invoke_result_t<Function&, Data&>>
    Engine::Promise<T> Change(Function change) {
        return worker.Queue([this, change = std::move(change)]() mutable -> T {
            const Engine::Files::Lock syncRoot(DataFile());
            std::string stored;
            Data data = Load(stored);
            if constexpr (std::is_void_v<T>) {
                change(data);
                Save(data, stored);
            } else {
                T result = change(data);
                Save(data, stored);
                return result;
            }
        });
    }

    std::filesystem::path DataFile() const { return rootPath / "db-local.json"; }
    /// A missing file is an empty database. One that does not parse is moved aside and reported, and the database
    /// starts afresh. `stored` gets the file's text as it is now. Only under the file's lock, as `Save`.
    Data Load(std::string& stored);
    /// In one step, so that a crash at any moment leaves the old file or the new; not at all when the file already
    /// holds `stored` and that is the text of `data`, as after a job that only read, such as most periodic ones.
    void Save(const Data& data, std::string_view stored = {});
    /// Also clears away what a program killed while saving left beside the file.
    void Prepare();
    /// The served title and the seed accounts, where they are missing; finished matches of days ago are dropped.
    void Prepare(Data& data) const;
    /// Drops the finished matches last changed more than a day ago, as the game server stops listing them.
    static void Cleanup(Data& data);

    /// Records the failure's text for `GetError`, and gives the failure to throw.
    std::runtime_error Keep(const std::string& text, ErrorType type = ErrorType::UNKNOWN);
    template <class T>
    Engine::Promise<T> NotAvailable() {
        return Engine::Promise<T>::Rejected(Keep("not available"));
    }
    JsonResult Validate(const JsonRequest& request) const;

    // Accounts.
    /// The user of a stored session; any other is an invalid session, but for one that this program ended itself.
    Local::User& CallerOf(Data& data, SessionArg session);
    /// Also forgets an invalid session that was recorded.
    Local::Session MakeSession(Data& data, const Local::User& user);
    Session LoginBy(Data& data, std::string Local::User::*key, const std::string& value, const std::string& password);

    // Matches.
    RunningGame ToR(Data& data, const Local::RunningGame& match, std::string_view userId) const;
    Local::RunningGame CreateEmptyRunningGame(const Local::User& user) const;
    void ApplyTurnToRunningGame(Data& data, const RunningGame& runningGame, const NewTurn& turn,
                                const Local::User& mover);
    void IncMatchFinished(Data& data, const Local::RunningGame& match) const;
    void RateGame(Data& data, Local::RunningGame& match) const;
    JsonRating GetJsonRating(Data& data, const std::string& userId) const;
    void SetRatingFromJson(Data& data, const std::string& userId, const JsonRating& rating) const;
    int GetRank(const Data& data, std::string_view userId) const;
    JsonRunningGame ToJsonRunningGame(Data& data, const Local::RunningGame& match) const;

    // Periodic work.
    bool Tick(Data& data);
    /// A tick is queued and not yet done: the next waits for it, so that a slow one never piles ticks up ahead of
    /// the player's requests. Main thread only; shared with the tick's callback, which may outlive the backend.
    std::shared_ptr<bool> isTickPending = std::make_shared<bool>(false);
    void AiSetup(Data& data) const;
    void DoMatchmaking(Data& data);
    /// Runs one row's share of the periodic work. A row that fails it is reported the first time and passed over, so
    /// that the rest of the work goes on; `action` must fail before it changes anything. False when it failed.
    template <class Action>
    bool PassOver(const std::string& row, Action action) {
        try {
            action();
            return true;
        } catch (const std::exception& failure) {
            if (passedOver.insert(row).second) {
                Engine::Log::Error("the periodic work passes over {}: {}", row, failure.what());
            }
            return false;
        }
    }
    /// The rows already reported by `PassOver`. Worker thread only.
    std::set<std::string> passedOver;
    /// The sessions that this program ended itself, by a logout or a newer log-in. A request of one of them is a
    /// late request, not a sign-in ended elsewhere: it must not sign the player out of the newer one. Worker thread
    /// only.
    std::set<std::string> endedHere;
    void EndSessions(Data& data, const std::function<bool(const Local::Session&)>& which);
    std::optional<AiTurnResult> AiTurn(Data& data, const Local::RunningGame& match) const;

    const std::filesystem::path rootPath;
    const ValidationProcess validationProcess;
    mutable std::mutex errorMutex;
    std::optional<Error> lastException;
    /// Last, so that it stops before anything that its jobs use is gone.
    QxWorkerThread worker;
};

} // namespace Tovaro
