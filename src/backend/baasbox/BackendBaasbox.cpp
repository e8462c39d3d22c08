/*
 * Signs players up, in and out over HTTP with JSON bodies, and keeps the session that results. A
 * public method serialises a request record and hands it to PromRequest; Finish then resolves the
 * promise, or records the error and rejects it. Signup and both logins end in FetchMe, which asks
 * the server who the user is. The member sessionId links the steps: PromRequest sends it as a
 * header, so it must be set before the next request goes out.
 */
#include "backend/baasbox/BackendBaasbox.h"

#include "backend/StoredSession.h"
#include "backend/StringSerializationAPI.h"
#include "engine/core/Log.h"

#include <boost/describe/class.hpp>
#include <fmt/core.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace Tovaro {

// Field names become JSON member names, so renaming one changes what the server receives. The mail
// goes out as {"visibleByTheUser":{"email":"..."}}.
struct BackendBaasbox::JsonSignupRequest_visibleByTheUser {
    std::string email;
    BOOST_DESCRIBE_CLASS(JsonSignupRequest_visibleByTheUser, (), (email), (), ())
};

struct BackendBaasbox::JsonSignupRequest {
    std::string username;
    std::string password;
    JsonSignupRequest_visibleByTheUser visibleByTheUser;
    BOOST_DESCRIBE_CLASS(JsonSignupRequest, (), (username, password, visibleByTheUser), (), ())
};

// The application code travels in the body here as well as in the header that PromRequest adds.
struct BackendBaasbox::JsonLoginByNameRequest {
    std::string username;
    std::string password;
    std::string appcode;
    BOOST_DESCRIBE_CLASS(JsonLoginByNameRequest, (), (username, password, appcode), (), ())
};

struct BackendBaasbox::JsonLoginByMailRequest {
    std::string mail;
    /// The password, under the name that the plug-in expects.
    std::string pass;
    BOOST_DESCRIBE_CLASS(JsonLoginByMailRequest, (), (mail, pass), (), ())
};

// Absent members keep their defaults, so a reply without http_code reads as 0 and LoginByMail
// refuses it.
struct BackendBaasbox::JsonLoginByMailResponse {
    std::string result;
    /// The session id.
    std::string data;
    int http_code = 0;
    BOOST_DESCRIBE_CLASS(JsonLoginByMailResponse, (), (result, data, http_code), (), ())
};

struct BackendBaasbox::JsonMeResponse_user {
    std::string name;
    std::string status;
    BOOST_DESCRIBE_CLASS(JsonMeResponse_user, (), (name, status), (), ())
};

struct BackendBaasbox::JsonMeResponse_data {
    JsonMeResponse_user user;
    /// The user's id.
    std::string id;
    BOOST_DESCRIBE_CLASS(JsonMeResponse_data, (), (user, id), (), ())
};

// The name is read from data.user.name and the id from data.id. If either is absent, FetchMe gets
// an empty string and no failure.
struct BackendBaasbox::JsonMeResponse {
    std::string result;
    int http_code = 0;
    JsonMeResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonMeResponse, (), (result, http_code, data), (), ())
};

// ErrorOf reads this from a failed exchange and uses only the message.
struct BackendBaasbox::JsonResponse {
    std::string result;
    int http_code = 0;
    std::string message;
    BOOST_DESCRIBE_CLASS(JsonResponse, (), (result, http_code, message), (), ())
};

namespace {

std::string_view NameOf(BackendBaasbox::Method method) {
    return method == BackendBaasbox::Method::Post ? "Post" : "Get";
}

/// The JSON text with the string values of these members, wherever they stand, shown as "***".
std::string Redacted(std::string_view json, std::initializer_list<std::string_view> members) {
    std::string shown(json);
    // Gives the next index that is not white space, or the size of the text when there is none, so
    // callers compare with the size and never with npos.
    const auto skipSpace = [&](std::size_t at) {
        return std::min(shown.find_first_not_of(" \t\r\n", at), shown.size());
    };
    for (const std::string_view member : members) {
        // The quotes belong to the key, so "pass" does not match inside "password".
        const std::string key = fmt::format("\"{}\"", member);
        // An empty member name, which Finish passes for most requests, is skipped; its key would
        // be two bare quotes and match any empty string.
        for (std::size_t at = shown.find(key); !member.empty() && at != std::string::npos;
             at = shown.find(key, at + 1)) {
            const std::size_t colon = skipSpace(at + key.size());
            // Only a key followed by a colon and an opening quote has a string value. The same
            // word standing as a value, or a key before a number, null or object, is passed over.
            const std::size_t quote = colon < shown.size() && shown[colon] == ':' ? skipSpace(colon + 1) : shown.size();
            if (quote == shown.size() || shown[quote] != '"') {
                continue;
            }
            // A backslash takes the next character with it, so an escaped quote does not end the
            // value. In a text that breaks off, this can step past the end, hence the min below.
            std::size_t end = quote + 1;
            while (end < shown.size() && shown[end] != '"') {
                end += shown[end] == '\\' ? 2 : 1;
            }
            // In {"pass":"abc"} the key is found at 1, the colon at 7 and the quotes at 8 and 12,
            // so three characters from 9 on are replaced and the quotes stay.
            shown.replace(quote + 1, std::min(end, shown.size()) - quote - 1, "***");
        }
    }
    return shown;
}

/// `madeWithSession`: whether the request carried a session, which a refusal as unauthorised then says has ended.
Error ErrorOf(const Engine::WebResponse& response, bool madeWithSession) {
    if (response.IsNetworkError()) {
        return {.Type = ErrorType::UNKNOWN, .Text = "unknown"};
    }
    // The fallback, used unless the body brings a message that is not empty.
    std::string text = response.StatusMessage;
    try {
        if (auto reply = StringSerializationAPI::Deserialize<BackendBaasbox::JsonResponse>(response.Body);
            !reply.message.empty()) {
            text = std::move(reply.message);
        }
    } catch (...) {
        // A body that cannot be read, such as an HTML error page, costs only the better text; the
        // status message stands.
        Engine::Log::Exception(Engine::Failure::Current());
    }
    const bool unauthorised = response.Status == 401;
    if (unauthorised) {
        text = response.StatusMessage;
    }
    return Error::OfRequest(madeWithSession, unauthorised, std::move(text));
}

} // namespace

// Sends nothing and starts signed out. Paths begin with a slash and are appended to baseUrl as
// they are, so a base that ends in one gives two in a row.
BackendBaasbox::BackendBaasbox(Game game, std::string baseUrl, std::string appCode)
    : BackendAbstract(std::move(game)), APPCODE(std::move(appCode)), baseUrl(std::move(baseUrl)) {}

Engine::Promise<Engine::WebResponse> BackendBaasbox::PromRequest(const std::string& path, Method method,
                                                                 const std::string& jsonPayload,
                                                                 std::string_view sessionMember) {
    const Engine::Promise<Engine::WebResponse> result("PromRequest");
    // Both names under which a password is sent are listed; a secret under a new name must be
    // added to stay out of the log.
    Engine::Log::Info("REQUEST {} {} | {}", path, NameOf(method), Redacted(jsonPayload, {"password", "pass"}));
    try {
        Engine::WebRequest request{.Method = method == Method::Post ? "POST" : "GET",
                                   .Url = GetUri(path),
                                   .ConnectTimeout = 10,
                                   .Timeout = 60};
        if (!game.Id.empty()) {
            request.Headers.emplace_back("X-GAME-ID", game.Id);
        }
        request.Headers.emplace_back("X-BAASBOX-APPCODE", APPCODE);
        if (!sessionId.empty()) {
            request.Headers.emplace_back("X-BB-SESSION", sessionId);
        }
        if (!jsonPayload.empty()) {
            request.Headers.emplace_back("Content-Type", "application/json");
            request.Body = jsonPayload;
        }
        // Whether a session was sent is noted now, because sessionId may change before the reply
        // arrives. The member's name is copied, since the view need not outlive this call.
        Engine::Web::Send(request).Done([this, path, method, sessionMember = std::string(sessionMember), result,
                                         madeWithSession = !sessionId.empty()](const Engine::WebResponse& response) {
            Finish(path, method, response, sessionMember, madeWithSession, result);
        });
    } catch (...) {
        // A throw while building or sending becomes a rejection, so callers have one way to learn
        // of failure. The last error is not touched here.
        result.Reject(Engine::Failure::Current());
    }
    return result;
}

void BackendBaasbox::Finish(const std::string& path, Method method, const Engine::WebResponse& response,
                            std::string_view sessionMember, bool madeWithSession,
                            const Engine::Promise<Engine::WebResponse>& result) {
    // Other statuses reject, even the remaining ones in the 200s.
    if (response.Status == 200 || response.Status == 201 || response.Status == 204) {
        // A body of 1536 bytes is logged as 1.5 kb.
        Engine::Log::Info("RESPONSE OK {:.1f} kb | {}", static_cast<double>(response.Body.size()) / 1024,
                          Redacted(response.Body, {"X-BB-SESSION", sessionMember}));
        // Cleared before resolving, so that callbacks asking GetError do not find an older error.
        lastError.reset();
        result.Resolve(response);
        return;
    }
    const std::string message = fmt::format("{} at {} -> {}", NameOf(method), path, response.Status);
    // Recorded before rejecting, because handlers such as the facade's rejection hook ask GetError
    // for the reason.
    lastError = ErrorOf(response, madeWithSession);
    Engine::Log::Info("RESPONSE ERROR {}", message);
    result.Reject(std::runtime_error(message));
}

Engine::Promise<Session> BackendBaasbox::Signup(const std::string& name, const std::string& password,
                                                const std::string& mail) {
    const JsonSignupRequest request{.username = name, .password = password, .visibleByTheUser = {.email = mail}};
    return SignIn(PromRequest("/user", Method::Post, StringSerializationAPI::Serialize(request)));
}

Engine::Promise<Session> BackendBaasbox::LoginByName(const std::string& name, const std::string& password) {
    const JsonLoginByNameRequest request{.username = name, .password = password, .appcode = APPCODE};
    return SignIn(PromRequest("/login", Method::Post, StringSerializationAPI::Serialize(request)));
}

Engine::Promise<Session> BackendBaasbox::LoginByMail(const std::string& mail, const std::string& password) {
    const JsonLoginByMailRequest request{.mail = mail, .pass = password};
    // This reply carries the session id in its body and not in a header, so SignIn does not fit,
    // and "data" is named to keep the id out of the log.
    return PromRequest("/plugin/v1.login", Method::Post, StringSerializationAPI::Serialize(request), "data")
        .Then([this](const Engine::WebResponse& response) {
            const auto reply = StringSerializationAPI::Deserialize<JsonLoginByMailResponse>(response.Body);
            // Success over HTTP is not enough: a reply of status 200 whose body says http_code 401
            // is refused here.
            if (reply.http_code != 200 || reply.result != "ok") {
                throw std::runtime_error("invalid login");
            }
            // Set before FetchMe, whose request needs it in the header.
            sessionId = reply.data;
            return FetchMe({.Id = sessionId});
        });
}

Engine::Promise<Session> BackendBaasbox::SignIn(const Engine::Promise<Engine::WebResponse>& exchange) {
    // The callback returns a promise, so the caller's waits for "/me" as well and brings a session
    // with its user filled in.
    return exchange.Then([this](const Engine::WebResponse& response) {
        sessionId = response.Header("X-BB-SESSION");
        return FetchMe({.Id = sessionId});
    });
}

Engine::Promise<Session> BackendBaasbox::FetchMe(Session session) {
    // The lambda fills in its own copy of the session, hence mutable.
    return PromRequest("/me", Method::Get).Then([session](const Engine::WebResponse& response) mutable {
        const auto reply = StringSerializationAPI::Deserialize<JsonMeResponse>(response.Body);
        const Player player{.Id = reply.data.id, .Name = reply.data.user.name};
        session.Me = {.Id = reply.data.id, .Name = reply.data.user.name, .Player = player};
        return session;
    });
}

Engine::Promise<> BackendBaasbox::Logout(SessionArg) {
    const Engine::Promise<> loggedOut("Logout");
    // The id is cleared only once the exchange is over, since PromRequest has to send it with the
    // logout. The session passed in is not used.
    const auto end = [this, loggedOut] {
        sessionId.clear();
        ClearSession();
        loggedOut.Resolve();
    };
    // Both outcomes run the same ending, so a refusal or a lost connection also resolves the
    // promise.
    PromRequest("/logout", Method::Post)
        .Then([end](const Engine::WebResponse&) { end(); }, [end](const auto&) { end(); });
    return loggedOut;
}

void BackendBaasbox::SaveSession(SessionArg session) {
    StoredSession::Save(session);
}

void BackendBaasbox::ClearSession() {
    StoredSession::Clear();
}

std::optional<Session> BackendBaasbox::LoadSession() {
    std::optional<Session> stored = StoredSession::Load();
    if (stored) {
        // Without this, requests after a restart would carry no session. The id is not checked
        // with the server here; if it has ended, the first 401 shows it.
        sessionId = stored->Id;
    }
    return stored;
}

} // namespace Tovaro
