#pragma once

#include "backend/BackendAbstract.h"
#include "engine/net/WebRequest.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tovaro {

/// The backend of the older REST server, which speaks JSON over HTTP and keeps the game's logic in plug-ins under
/// "/plugin/". The game does not use it.
///
/// Every exchange sends the game id, the application code and, once signed in, the session id as headers; gives up
/// after 10 seconds without a connection or 60 in all; and logs the request and the reply, without passwords or
/// session ids. A failed exchange is kept as the last error: INVALID_SESSION for a 401 to a request made with a
/// session, UNKNOWN otherwise. Friends, challenges, cheating reports, nudges, chat and match counts are refused. The
/// backend must outlive its requests, as it does under the facade.
class BackendBaasbox final : public BackendAbstract {
public:
    /// `appCode` is the ten digits that the server expects of this client.
    BackendBaasbox(Game game, std::string baseUrl, std::string appCode);

    Engine::Promise<Session> Signup(const std::string& name, const std::string& password,
                                    const std::string& mail) override;
    Engine::Promise<Session> LoginByName(const std::string& name, const std::string& password) override;
    /// Fails with "invalid login" when the server's reply says no, however it is sent.
    Engine::Promise<Session> LoginByMail(const std::string& mail, const std::string& password) override;
    /// Never rejects: the session is forgotten and its stored copy removed, whatever the server says.
    Engine::Promise<> Logout(SessionArg session) override;
    Engine::Promise<std::vector<Game>> ListGames(SessionArg session) override;
    Engine::Promise<std::vector<RunningGame>> ListRunningGames(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromRandom(SessionArg session) override;
    Engine::Promise<RunningGameRequest> RequestGameRunFromFriend(SessionArg session, const Friend& challenged) override;
    Engine::Promise<> AcceptGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> DenyGameRunRequest(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<GameState> GetRunningGameState(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                            const NewTurn& turn) override;
    Engine::Promise<> AbandonRunningGame(SessionArg session, const RunningGame& runningGame) override;
    Engine::Promise<> ReportCheating(SessionArg session, const RunningGame& runningGame,
                                     const GameState& gameState) override;
    Engine::Promise<bool> IsSubscribed(SessionArg session, const std::string& token) override;
    Engine::Promise<> SetSubscribed(SessionArg session, const std::string& token, bool subscribed) override;
    Engine::Promise<> AddFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> RemoveFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<> BlockFriend(SessionArg session, const std::string& nameFriend) override;
    Engine::Promise<std::vector<Friend>> ListFriends(SessionArg session) override;
    Engine::Promise<> SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                      const std::string& extra) override;
    Engine::Promise<ChatSession> GetChatMessages(SessionArg session, const Player& player) override;
    Engine::Promise<> MarkChatRead(SessionArg session, const Player& player) override;
    Engine::Promise<int> GetRating(SessionArg session, const Player& player) override;
    Engine::Promise<int> GetMatchesStarted(SessionArg session, const Player& player) override;
    Engine::Promise<> SetupPostTutorialState(SessionArg session,
                                             const std::vector<PostTutorialGameState>& states) override;
    Game GetGame() override { return game; }
    /// Under "tovaro_session" in the preferences, saved at once.
    void SaveSession(SessionArg session) override;
    void ClearSession() override;
    /// Signs in with the stored session, if there is one that can be read.
    std::optional<Session> LoadSession() override;
    /// Unset after every exchange that succeeded.
    std::optional<Error> GetError() override { return lastError; }
    Engine::Promise<> NudgeOpponent(SessionArg session, const RunningGame& runningGame) override;
    void Update() override {}
    Engine::Promise<bool> IsUsernameAvailable(SessionArg session, const std::string& username) override;
    Engine::Promise<bool> IsMailAvailable(SessionArg session, const std::string& mail) override;

    /// As the log names them.
    enum class Method { Get, Post };

    // The bodies of requests and replies, whose members are named as the server names them.
    struct JsonSignupRequest_visibleByTheUser;
    struct JsonSignupRequest;
    struct JsonLoginByNameRequest;
    struct JsonLoginByMailRequest;
    struct JsonLoginByMailResponse;
    struct JsonMeResponse_user;
    struct JsonMeResponse_data;
    struct JsonMeResponse;
    struct JsonResponse;
    struct JsonGameRequest;
    struct JsonTurnRequest;
    struct JsonSubscribeRequest;
    struct JsonSetupPostTutorialStateRequest_Turn;
    struct JsonSetupPostTutorialStateRequest_GameState;
    struct JsonSetupPostTutorialStateRequest;
    struct JsonListGamesResponse_data;
    struct JsonListGamesResponse;
    struct JsonListRunningGamesResponse_data;
    struct JsonListRunningGamesResponse;
    struct JsonRequestGameRunFromRandomResponse_data;
    struct JsonRequestGameRunFromRandomResponse;
    struct JsonGetRunningGameStateResponse_data;
    struct JsonGetRunningGameStateResponse;
    struct JsonRequestIsSubscribedResponse_data;
    struct JsonRequestIsSubscribedResponse;
    struct JsonRequestGetRatingResponse_data;
    struct JsonRequestGetRatingResponse;
    struct JsonRequestIsAvailableResponse_data;
    struct JsonRequestIsAvailableResponse;

private:
    /// Resolves with a reply of status 200, 201 or 204; rejects with "Post at /path -> 409" and keeps the error
    /// otherwise. Without a payload there is neither a body nor a content type. `sessionMember` names the member of
    /// the reply that holds a new session id, for the log to leave out.
    Engine::Promise<Engine::WebResponse> PromRequest(const std::string& path, Method method,
                                                     const std::string& jsonPayload = {},
                                                     std::string_view sessionMember = {});
    void Finish(const std::string& path, Method method, const Engine::WebResponse& response,
                std::string_view sessionMember, bool madeWithSession,
                const Engine::Promise<Engine::WebResponse>& result);
    std::string GetUri(const std::string& path) const { return baseUrl + path; }

    /// Signs in with the session id of the reply's header, and asks for the user.
    Engine::Promise<Session> SignIn(const Engine::Promise<Engine::WebResponse>& exchange);
    Engine::Promise<Session> FetchMe(Session session);

    const std::string APPCODE;
    /// Empty when signed out.
    std::string sessionId;
    std::optional<Error> lastError;
    std::string baseUrl;
};

} // namespace Tovaro
