/*
 * Signs players up and in, keeps their client sessions, and owns the realtime connection. A
 * session from the client goes through `Adopt`, which stores it by user id and hands out a
 * `Session` carrying only that id; later calls find the client's session again through `ToNak`.
 * Sign-in failures go through `SaveSignInError` and others through `SaveError`, both of which set
 * `lastError`. The callbacks capture `this`, and the notification runner is destroyed before the
 * client it uses.
 */
#include "backend/nakama/BackendNakama.h"

#include "backend/TimeUtils.h"
#include "backend/nakama/BackendNakamaNotificationSocket.h"
#include "backend/nakama/BackendNakamaRecords.h"
#include "engine/core/Errors.h"
#include "engine/core/Preferences.h"
#include "engine/core/PromiseHelpers.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Tovaro {
namespace {

constexpr const char* SessionKey = "nakama.session";
constexpr const char* ShortPassword = "The passwords must be at least 8 characters long.";

/// Counted in UTF-16 units, as the sign-up form counts them.
bool IsShortPassword(std::string_view password) {
    // "pässwor" takes 8 bytes in UTF-8 but only 7 units, so it is too short. A character beyond
    // 0xFFFF counts as two.
    return Engine::Utf8::ToUtf16(password).size() < 8;
}

std::string LowerCase(std::string text) {
    // The parameter is `unsigned char` because `std::tolower` is undefined for negative values,
    // which bytes beyond ASCII would give where `char` is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The one key serves twice: as the client's server key, and as the key with which `CheckUser`
// calls its procedure without a session.
BackendNakama::BackendNakama(Game game, const std::string& host, int port, const std::string& key)
    : BackendNakama(std::move(game),
                    Nakama::MakeClient({.Scheme = "http", .Host = host, .Port = port, .ServerKey = key}), key) {}

BackendNakama::BackendNakama(Game game, std::unique_ptr<Nakama::Client> client, std::string key)
    : BackendAbstract(std::move(game)), client(std::move(client)), key(std::move(key)) {}

BackendNakama::~BackendNakama() {
    // The runner speaks through this backend's client and calls back into it.
    if (notificationSocket) {
        Engine::DestroyNow(&notificationSocket->Object());
    }
}

// Gives none both for a missing session and for one whose id was never adopted here. The result is
// a copy, so a later sign-in does not change it in the caller's hands.
std::optional<Nakama::Session> BackendNakama::ToNak(SessionArg session) const {
    if (!session) {
        return std::nullopt;
    }
    const auto found = clientSessions.find(session->Id);
    if (found == clientSessions.end()) {
        return std::nullopt;
    }
    return found->second;
}

Session BackendNakama::Adopt(const Nakama::Session& clientSession) {
    // Signing in again as the same user replaces the entry, so sessions handed out earlier with
    // that id use the new client session from then on.
    clientSessions[clientSession.UserId] = clientSession;
    const Player player{.Id = clientSession.UserId, .Name = clientSession.Username};
    return {.Id = clientSession.UserId,
            .Me = {.Id = clientSession.UserId, .Name = clientSession.Username, .Player = player}};
}

void BackendNakama::ForgetInvalidSession() {
    // Errors of other types stay, so that they can still be shown.
    if (lastError && lastError->Type == ErrorType::INVALID_SESSION) {
        lastError.reset();
    }
}

Engine::Promise<std::string> BackendNakama::CallRpc(SessionArg session, const std::string& id,
                                                    const std::string& payload, const std::string& promiseName) {
    const std::optional<Nakama::Session> clientSession = ToNak(session);
    if (!clientSession) {
        // The server answers as for an expired one.
        return Engine::PromiseHelpers::Named(
            promiseName, Engine::Promise<std::string>::Rejected(std::runtime_error("Unauthorized: no session")));
    }
    return Engine::PromiseHelpers::Named(promiseName, client->Rpc(*clientSession, id, payload));
}

std::string BackendNakama::CheckSession(const std::string& reply) const {
    std::string error;
    try {
        // A procedure that returns nothing gives an empty reply, which is no failure to read.
        if (!reply.empty()) {
            error = StringSerializationAPI::Deserialize<JsonResultError>(reply).error;
        }
    } catch (const std::exception& failure) {
        Engine::Log::Warning("{}", failure.what());
    }
    // Thrown outside the `try`, since the handler above would catch it as well and merely log it.
    // A reply that cannot be read is logged and handed on unchanged.
    if (error == "invalid_session") {
        throw ApplicationException("Unauthorized");
    }
    return reply;
}

void BackendNakama::CheckNoError(const std::string& reply) const {
    std::string error;
    try {
        error = StringSerializationAPI::Deserialize<JsonResultError>(reply).error;
    } catch (const std::exception&) {
        // A reply that is not an envelope carries no error.
    }
    // Also outside the `try`, or the handler for unreadable replies would swallow the reported
    // error.
    if (!error.empty()) {
        throw ApplicationException(error);
    }
}

void BackendNakama::HandleJsonParseErrorsException(const Engine::LogEntry& entry) {
    if (entry.Type == Engine::LogType::Error || entry.Type == Engine::LogType::Exception) {
        // Only the latest message is kept; entries of other types leave it as it is.
        lastJsonParseError = entry.Message;
    }
}

void BackendNakama::SaveError(const Engine::Failure& failure, bool madeWithSession) {
    std::string text = failure.Message();
    // This must be worked out before `text` is moved from below. It is a plain search, so
    // "Unauthorized: no session" from `CallRpc` matches, and so does a "401" anywhere in the
    // message.
    const bool unauthorized = text.find("401") != std::string::npos || text.find("Unauthorized") != std::string::npos;
    lastError = Error::OfRequest(madeWithSession, unauthorized, std::move(text));
}

void BackendNakama::SaveSignInError(const Engine::Failure& failure) {
    SaveError(failure, false);
}

void BackendNakama::Refuse(const std::string& text) {
    lastError = Error{.Type = ErrorType::UNKNOWN, .Text = text};
    // Inside a promise step, the exception becomes the failure of the chain. In `LoginByMail` the
    // final handler then stores the error once more through `SaveSignInError`.
    throw Engine::ArgumentError(text);
}

Engine::Promise<BackendNakama::JsonResponseCheckUser> BackendNakama::CheckUser(const std::optional<std::string>& name,
                                                                               const std::optional<std::string>& mail) {
    // Callers give either a name or a mail and leave the other empty. In the reply, a true `name`
    // or `mail` means that it is already in use. No session is needed, so this works before anyone
    // has signed in.
    const std::string payload = StringSerializationAPI::Serialize(JsonRequestCheckUser{.name = name, .mail = mail});
    return Engine::PromiseHelpers::Named("CheckUser", client->RpcWithHttpKey(key, "v1_check_user", payload))
        .Then([this](const std::string& reply) { return Parse<JsonResponseCheckUser>(reply); });
}

Engine::Promise<Session> BackendNakama::Signup(const std::string& name, const std::string& password,
                                               const std::string& mail) {
    if (IsShortPassword(password)) {
        // Set by hand, because this early return never reaches the failure handler below.
        lastError = Error{.Type = ErrorType::UNKNOWN, .Text = ShortPassword};
        return Engine::Promise<Session>::Rejected(Engine::ArgumentError(ShortPassword));
    }
    const Engine::Promise<Session> signedUp("Signup");
    client->AuthenticateEmail(mail, password, name, true)
        .Then([this, name](const Nakama::Session& clientSession) {
            return client->UpdateAccount(clientSession, name, name).Then([this, name, clientSession] {
                Session session = Adopt(clientSession);
                // `clientSession` was issued before the account was updated, so the names that
                // `Adopt` took from it are replaced by the chosen one.
                session.Me.Name = name;
                session.Me.Player.Name = name;
                ForgetInvalidSession();
                return session;
            });
        })
        .Then([signedUp](const Session& session) { signedUp.Resolve(session); },
              [this, signedUp](const Engine::Failure& failure) {
                  // Stored before the rejection, so that a handler of the promise already finds
                  // the error in `GetError`.
                  SaveSignInError(failure);
                  signedUp.Reject(failure);
              });
    return signedUp;
}

Engine::Promise<Session> BackendNakama::LoginByName(const std::string&, const std::string&) {
    // Thrown by the call itself, not through the promise, so a failure handler attached to the
    // result would not see it.
    throw NotImplementedError("LoginByName");
}

Engine::Promise<Session> BackendNakama::LoginByMail(const std::string& mail, const std::string& password) {
    const std::string lowered = LowerCase(mail);
    if (IsShortPassword(password)) {
        lastError = Error{.Type = ErrorType::UNKNOWN, .Text = ShortPassword};
        return Engine::Promise<Session>::Rejected(Engine::ArgumentError(ShortPassword));
    }
    return CheckUser(std::nullopt, lowered)
        .Then([this, lowered, password](const JsonResponseCheckUser& known) {
            // An unknown mail stops here, before `AuthenticateEmail` is called at all.
            if (!known.mail) {
                Refuse("Invalid mail.");
            }
            return Engine::PromiseHelpers::Named("CheckUser",
                                                 client->AuthenticateEmail(lowered, password, std::nullopt, true));
        })
        .Then([this](const Nakama::Session& clientSession) {
            ForgetInvalidSession();
            return Adopt(clientSession);
        })
        .Catch([this](const Engine::Failure& failure) { SaveSignInError(failure); });
}

Engine::Promise<> BackendNakama::Logout(SessionArg) {
    const Engine::Promise<> loggedOut("Logout");
    // Without a connection there is nothing to wait for, and the promise is already resolved when
    // returned. Otherwise it follows `Close`, whose failure is passed on without being kept as the
    // last error.
    if (!notificationSocket) {
        loggedOut.Resolve();
        return loggedOut;
    }
    notificationSocket->Close().Then([loggedOut] { loggedOut.Resolve(); },
                                     [loggedOut](const Engine::Failure& failure) { loggedOut.Reject(failure); });
    return loggedOut;
}

Engine::Promise<std::vector<Game>> BackendNakama::ListGames(SessionArg) {
    // Answered without a request: the list holds just the game given at construction.
    return Engine::Promise<std::vector<Game>>::Resolved({game});
}

void BackendNakama::SaveSession(SessionArg session) {
    if (const std::optional<Nakama::Session> clientSession = ToNak(session)) {
        Engine::Preferences::SetString(SessionKey, clientSession->AuthToken);
    } else {
        // A session that is missing or unknown here also removes the stored token, so that
        // `LoadSession` does not bring back an earlier player.
        Engine::Preferences::DeleteKey(SessionKey);
    }
    Engine::Preferences::Save();
}

void BackendNakama::ClearSession() {
    Engine::Preferences::DeleteKey(SessionKey);
    Engine::Preferences::Save();
}

std::optional<Session> BackendNakama::LoadSession() {
    const std::string token = Engine::Preferences::GetString(SessionKey);
    if (token.empty()) {
        return std::nullopt;
    }
    const std::optional<Nakama::Session> restored = Nakama::Session::Restore(token);
    // A token that could not be restored must be ruled out first, as there would be nothing to ask
    // for its expiry. In both cases the token stays in the preferences; only `SaveSession` and
    // `ClearSession` change it.
    if (!restored || restored->IsExpired(TimeUtils::UnixTimeNow())) {
        return std::nullopt;
    }
    // Adopting the restored session is what lets `ToNak` find it for the calls that follow.
    return Adopt(*restored);
}

Engine::Promise<bool> BackendNakama::IsUsernameAvailable(SessionArg, const std::string& username) {
    return CheckUser(username, std::nullopt)
        .Then([](const JsonResponseCheckUser& taken) { return !taken.name; })
        .Catch([this](const Engine::Failure& failure) { SaveSignInError(failure); });
}

Engine::Promise<bool> BackendNakama::IsMailAvailable(SessionArg, const std::string& mail) {
    return CheckUser(std::nullopt, mail)
        .Then([](const JsonResponseCheckUser& taken) { return !taken.mail; })
        .Catch([this](const Engine::Failure& failure) { SaveSignInError(failure); });
}

void BackendNakama::InternalOnNotification(const Nakama::Notification& notification) {
    Engine::Log::Info("InternalOnNotification {} {}", notification.Code, notification.Content);
    // Raised for every notification, whatever its code; the content is only logged.
    SendOnFriendsUpdate();
}

void BackendNakama::InternalOnChannelMessage(const Nakama::ChannelMessage& message) {
    Engine::Log::Info("InternalOnChannelMessage {} {}", message.SenderId, message.Username);
    // Only the sender is passed on, not the text, so listeners have to fetch the messages
    // themselves.
    SendOnChatSessionUpdate({.Id = message.SenderId, .Name = message.Username});
}

Engine::Ref<BackendNakamaNotificationSocket> BackendNakama::EnsureNotificationSocket(Nakama::Client& socketClient,
                                                                                     SessionArg session) {
    // An existing runner is returned as it is, and both arguments are then ignored.
    if (notificationSocket) {
        return notificationSocket;
    }
    Engine::SceneObject& object = Engine::Scene::Create("NakamaNotificationRunner");
    object.Flags = Engine::HideFlags::HideAndDontSave;
    // The connection has to last through a change of scene, so its object must not go with the
    // scene in which it was made.
    object.SurvivesSceneChanges = true;
    notificationSocket = object.AddComponent<BackendNakamaNotificationSocket>();
    notificationSocket->Init(
        socketClient, ToNak(session),
        [this](const Nakama::Notification& notification) { InternalOnNotification(notification); },
        [this](const Nakama::ChannelMessage& message) { InternalOnChannelMessage(message); },
        [this](const Engine::Failure& refusal) {
            // As a refused procedure would: kept as an invalid session, and reported as a failure that nobody
            // waited for, which the facade turns into its invalid-session event.
            SaveError(refusal);
            Engine::Promise<>::Rejected(refusal).Done();
        });
    return notificationSocket;
}

} // namespace Tovaro
