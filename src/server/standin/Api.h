#pragma once

#include "server/standin/Json.h"
#include "server/standin/LuaRuntime.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

/// What the server answers: every HTTP route and every socket message, apart from the sockets themselves.
namespace StandIn {

class Database;
class Hub;
class TokenSigner;
struct SocketSession;
struct Claims;
struct Notification;
struct User;

struct HttpAsk {
    std::string Method;
    /// Not unescaped.
    std::string Path;
    std::string Query;
    /// By lower-case name.
    std::map<std::string, std::string> Headers;
    std::string Body;
    std::string ClientIp;
    std::string ClientPort;
};

struct HttpAnswer {
    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
};

struct ApiSettings {
    std::string ServerKey;
    int TokenExpirySeconds = 2592000;
    /// Where the tracking and remote-log sinks append.
    std::filesystem::path DataFolder;
    /// The procedures' `context.env`.
    std::map<std::string, std::string> Env;
    /// Every other path is unknown, and no socket opens.
    bool AvatarsOnly = false;
};

class Api {
public:
    Api(ApiSettings settings, Database& database, TokenSigner& tokens, LuaRuntime& procedures, Hub& hub);

    /// Does not raise: a failure is logged and answered with 500.
    HttpAnswer Answer(const HttpAsk& ask);

    /// The socket's user, from `/ws?token=`.
    std::optional<Claims> SocketUser(const std::string& query) const;
    /// Whether a socket opened with this query shows its user as online: `status=true`.
    static bool AsksToAppearOnline(const std::string& query);

    struct FrameOutcome {
        /// Empty when there is nothing to answer.
        std::string Reply;
        /// Set when the socket must close: the code and the reason.
        std::optional<std::pair<int, std::string>> Close;
    };
    /// One text frame from a socket. Does not raise.
    FrameOutcome OnFrame(const std::shared_ptr<SocketSession>& session, const std::string& text);

private:
    HttpAnswer Route(const HttpAsk& ask);
    /// The refusal of a call that lacks the server key in its Basic authorisation.
    std::optional<HttpAnswer> RefuseWithoutServerKey(const HttpAsk& ask) const;
    HttpAnswer SignIn(const HttpAsk& ask);
    HttpAnswer RefreshSession(const HttpAsk& ask);
    /// A new token and refresh token for the user, with the name that the user has now.
    JsonObject NewSession(const User& user);
    HttpAnswer Account(const HttpAsk& ask, const Claims& claims);
    HttpAnswer Rpc(const HttpAsk& ask, const std::string& id);
    enum class FriendChange { Add, Delete, Block };
    HttpAnswer ListFriends(const HttpAsk& ask, const Claims& claims);
    HttpAnswer ChangeFriends(const HttpAsk& ask, const Claims& claims, FriendChange change);
    HttpAnswer History(const HttpAsk& ask, const Claims& claims, const std::string& channelId);
    HttpAnswer ListNotifications(const HttpAsk& ask, const Claims& claims);
    HttpAnswer Users(const HttpAsk& ask);
    /// Delivers to the user's open sockets, and keeps it for the list when it is persistent.
    void Notify(const std::string& userId, const Notification& notification);
    HttpAnswer Sink(const HttpAsk& ask, const char* file);

    std::string JoinChannel(const std::shared_ptr<SocketSession>& session, const std::string& cid, const Json& join);
    std::string SendMessage(const std::shared_ptr<SocketSession>& session, const std::string& cid, const Json& send);

    ApiSettings settings;
    Database& database;
    TokenSigner& tokens;
    LuaRuntime& procedures;
    Hub& hub;
    std::mutex sinkMutex;
};

} // namespace StandIn
