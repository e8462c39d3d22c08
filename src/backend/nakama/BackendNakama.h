#pragma once

#include "backend/BackendAbstract.h"
#include "backend/nakama/NakamaClient.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tovaro {

class BackendNakamaNotificationSocket;

/// The backend of the game server, which keeps matches, matchmaking, ratings, friends and chat.
///
/// Match operations call the server's remote procedures ("v1_..."), each with a JSON text, and read the reply; most
/// replies are an envelope {"error": ..., "data": ...}, and the error "invalid_session" fails as "Unauthorized".
/// Failures are kept as the last error, so that the error dialog can show them: INVALID_SESSION when a request made
/// with a session fails with a text that holds "401" or "Unauthorized". Friends and chat use the server's own friend
/// list and direct-message channels, and one long-lived realtime connection, made on first need and ended by `Logout`,
/// brings notifications and new messages.
///
/// Everything runs on the main thread. The backend must outlive its promises, as it does under the facade.
class BackendNakama final : public BackendAbstract {
public:
    /// Connects over "http".
    BackendNakama(Game game, const std::string& host, int port, const std::string& key);
    /// Nothing is sent until an operation is called.
    BackendNakama(Game game, std::unique_ptr<Nakama::Client> client, std::string key);
    ~BackendNakama() override;

    /// An envelope that reports an error, or a reply that could not be read.
    struct ApplicationException : std::runtime_error {
        using runtime_error::runtime_error;
    };

    /// Refused without asking the server when the password is under 8 characters.
    Engine::Promise<Session> Signup(const std::string& name, const std::string& password,
                                    const std::string& mail) override;
    /// Raises: the server signs in by mail only.
    Engine::Promise<Session> LoginByName(const std::string& name, const std::string& password) override;
    /// The mail is lower-cased, and must belong to an account.
    Engine::Promise<Session> LoginByMail(const std::string& mail, const std::string& password) override;
    /// Ends the realtime connection; the stored session is the facade's.
    Engine::Promise<> Logout(SessionArg session) override;
    Engine::Promise<std::vector<Game>> ListGames(SessionArg session) override;
    /// Also listens to every opponent, and once per user looks for chat messages not yet announced.
    Engine::Promise<std::vector<RunningGame>> ListRunningGames(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromRandom(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromFriend(SessionArg session, const Friend& challenged) override;
    /// Raises: a challenge is a match at once.
    Engine::Promise<> AcceptGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    /// Raises: a challenge is a match at once.
    Engine::Promise<> DenyGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<GameState> GetRunningGameState(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                            const NewTurn& turn) override;
    Engine::Promise<> AbandonRunningGame(SessionArg session, const RunningGame& runningGame) override;
    /// Always rejected: the server referees every turn itself.
    Engine::Promise<> ReportCheating(SessionArg session, const RunningGame& runningGame,
                                     const GameState& gameState) override;
    Engine::Promise<bool> IsSubscribed(SessionArg session, const std::string& token) override;
    Engine::Promise<> SetSubscribed(SessionArg session, const std::string& token, bool subscribed) override;
    Engine::Promise<> AddFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> RemoveFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> BlockFriend(SessionArg session, const std::string& nameFriend) override;
    /// Also listens to every friend.
    Engine::Promise<std::vector<Friend>> ListFriends(SessionArg session) override;
    /// `extra` is not sent.
    Engine::Promise<> SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                      const std::string& extra) override;
    /// The 50 newest messages, oldest first. Raises `OnChatSessionUpdate` when the newest one from `player` has not
    /// been announced on this device before. Failures are not kept as the last error.
    Engine::Promise<ChatSession> GetChatMessages(SessionArg session, const Player& player) override;
    /// Always rejected: what is read is kept on the device.
    Engine::Promise<> MarkChatRead(SessionArg session, const Player& player) override;
    Engine::Promise<int> GetRating(SessionArg session, const Player& player) override;
    Engine::Promise<int> GetMatchesStarted(SessionArg session, const Player& player) override;
    Engine::Promise<> SetupPostTutorialState(SessionArg session,
                                             const std::vector<PostTutorialGameState>& states) override;
    Game GetGame() override { return game; }
    /// The token, under "nakama.session" in the preferences.
    void SaveSession(SessionArg session) override;
    void ClearSession() override;
    /// None for a token that is missing, cannot be read or has expired. The server is not asked.
    std::optional<Session> LoadSession() override;
    std::optional<Error> GetError() override { return lastError; }
    Engine::Promise<> NudgeOpponent(SessionArg session, const RunningGame& runningGame) override;
    void Update() override {}
    Engine::Promise<bool> IsUsernameAvailable(SessionArg session, const std::string& username) override;
    /// The mail as given: the server compares it lower-cased.
    Engine::Promise<bool> IsMailAvailable(SessionArg session, const std::string& mail) override;

    /// The client's session behind one that this backend handed out, or none.
    std::optional<Nakama::Session> ToNak(SessionArg session) const;

    /// The live realtime runner, made first for `session` if there is none; it keeps that session for its life.
    Engine::Ref<BackendNakamaNotificationSocket> EnsureNotificationSocket(Nakama::Client& client, SessionArg session);

    // Envelopes, and the records of requests and replies, whose members are named as the procedures name them.
    struct JsonResultError;
    template <class T>
    struct JsonRequestResult;
    struct JsonRequestCheckUser;
    struct JsonResponseCheckUser;
    struct JsonRequestRunningGameState;
    struct JsonRequestSendTurnToRunningGame;
    struct JsonRequestNudge;
    struct JsonRequestGameRunFromRandomRequest;
    struct JsonRequestGameRunFromFriendRequest;
    struct JsonRequestGetRating;
    struct JsonRequestGetNotifications;
    struct JsonRequestSetNotifications;
    struct JsonRequestSendPostTutorialStatesTurn;
    struct JsonRequestSendPostTutorialState;
    struct JsonRequestSendPostTutorialStates;
    struct JsonListRunningGameTurn;
    struct JsonListRunningGame;
    struct JsonResultListRunningGames;
    struct JsonRunningGameTurn;
    struct JsonRunningGame;
    struct JsonRequestGameRunResponse;
    struct JsonResultGetRating;
    struct NakMessage;

private:
    /// A procedure called with the client's session, as a promise of that name.
    Engine::Promise<std::string> CallRpc(SessionArg session, const std::string& id, const std::string& payload,
                                         const std::string& promiseName);
    /// Fails with "Unauthorized" when the reply's error is "invalid_session"; else hands the reply on.
    std::string CheckSession(const std::string& reply) const;
    /// For replies that are otherwise not read: fails with a non-empty error, lest a refusal pass for success.
    void CheckNoError(const std::string& reply) const;
    /// The envelope's data; a reported or logged error fails, and is kept as UNKNOWN.
    template <class T>
    T Parse(const std::string& reply);
    void HandleJsonParseErrorsException(const Engine::LogEntry& entry);
    void SaveError(const Engine::Failure& failure, bool madeWithSession = true);
    /// For the sign-up, the log-in and their checks, which are made without one: never an invalid session.
    void SaveSignInError(const Engine::Failure& failure);
    /// Kept as UNKNOWN, and failed as a bad argument.
    [[noreturn]] void Refuse(const std::string& text);
    Engine::Promise<JsonResponseCheckUser> CheckUser(const std::optional<std::string>& name,
                                                     const std::optional<std::string>& mail);
    /// Hands out a session for the client's, and remembers the latter.
    Session Adopt(const Nakama::Session& clientSession);
    /// After a sign-in, an earlier expired session must no longer log the player out.
    void ForgetInvalidSession();

    void InternalOnNotification(const Nakama::Notification& notification);
    void InternalOnChannelMessage(const Nakama::ChannelMessage& message);

    /// Listens to the opponents; the first list of a user also looks for unannounced messages.
    std::vector<RunningGame> PartnerStep(SessionArg session, std::vector<RunningGame> runningGames);
    std::optional<ChatMessage> ToChatMessage(const Nakama::ChannelMessage& message) const;
    void CheckAndMarkNewestMessage(SessionArg session, const Player& other,
                                   const std::vector<Nakama::ChannelMessage>& messages);
    static std::string GetNewestMessageId(const std::string& me, const std::string& other);
    static void SetNewestMessagId(const std::string& me, const std::string& other, const std::string& messageId);

    std::unique_ptr<Nakama::Client> client;
    std::optional<Error> lastError;
    const std::string key;
    Engine::Ref<BackendNakamaNotificationSocket> notificationSocket;
    std::string lastJsonParseError;
    std::optional<std::string> lastSessionUserId;
    /// By user id. The contract passes sessions by value, so a `Session` cannot carry its client's session itself.
    std::map<std::string, Nakama::Session> clientSessions;
};

/// Whole Unix seconds of a time as the server writes it ("2026-12-26T17:34:03.123Z"); the fraction is dropped.
int GetMessageTime(const Nakama::ChannelMessage& message);

} // namespace Tovaro
