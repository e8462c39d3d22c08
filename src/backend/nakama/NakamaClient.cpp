/*
 * Talks to the game server over HTTP and restores sessions from stored tokens. A call of
 * `HttpClient` builds a target and a body, sends them through `Exchange`, and chains a step that
 * reads the reply's text into a result or drops it. `Exchange` turns a missing answer or a status
 * outside the 200s into a failure, so those later steps see only successful bodies. A session is
 * built from the claims inside its token, both after signing in and on restoring, and the caller
 * passes it to each call that needs one. Realtime traffic goes through the separate socket that
 * `CreateSocket` makes.
 */
#include "backend/nakama/NakamaClient.h"

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/detail/Address.h"
#include "backend/nakama/detail/Base64.h"
#include "backend/nakama/detail/Failures.h"
#include "backend/nakama/detail/RealtimeSocket.h"
#include "backend/nakama/detail/WireRecords.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <utility>

namespace Nakama {
namespace {

using namespace Detail;

// Gives a body that does not parse the same kind of failure everywhere, `Unreadable`, instead of
// the serializer's own exception. `status` serves that failure alone; since `Exchange` hands on
// just the body, the callers pass 200 for a success.
template <class T>
T Read(const std::string& body, int status) {
    try {
        return StringSerializationAPI::Deserialize<T>(body);
    } catch (const std::exception&) {
        throw Unreadable(status);
    }
}

std::string Bearer(const Session& session) {
    return "Bearer " + session.AuthToken;
}

// Repeats the key for each name: "ann" and "bob" give "?usernames=ann&usernames=bob". It brings
// its own question mark, so it must come first after the path. An empty list gives an empty text,
// and the request then goes out without a query.
std::string UsernamesQuery(const std::vector<std::string>& usernames) {
    std::string query;
    for (const std::string& name : usernames) {
        query += (query.empty() ? "?usernames=" : "&usernames=") + Engine::Web::Escape(name);
    }
    return query;
}

// Takes the message by value so that a caller done with it can move it in, and the texts are then
// moved on without a copy.
ChannelMessage ToMessage(WireChannelMessage message) {
    return {.ChannelId = std::move(message.channel_id),
            .MessageId = std::move(message.message_id),
            .SenderId = std::move(message.sender_id),
            .Username = std::move(message.username),
            .Content = std::move(message.content),
            .CreateTime = std::move(message.create_time),
            .UpdateTime = std::move(message.update_time)};
}

/// Every call is one HTTP exchange; nothing is kept between them but the address and the key.
class HttpClient final : public Client {
public:
    explicit HttpClient(ClientConfig config) : config(std::move(config)) {}

    // The email and password travel in the body, while `username` and `create` go in the query. No
    // session exists yet, so the server key authorises the call, as the user name of Basic
    // authentication with an empty password; hence the colon after the key.
    Engine::Promise<Session> AuthenticateEmail(const std::string& email, const std::string& password,
                                               const std::optional<std::string>& username, bool create) override {
        std::string target = std::string("/v2/account/authenticate/email?create=") + (create ? "true" : "false");
        if (username) {
            target += "&username=" + Engine::Web::Escape(*username);
        }
        const std::string body = StringSerializationAPI::Serialize(WireEmail{.email = email, .password = password});
        return Exchange("POST", target, "Basic " + EncodeBase64(config.ServerKey + ":"), body)
            .Then([](const std::string& reply) {
                // Only the token is taken from the reply; user id, name and expiry come from its
                // claims. A token that `Restore` does not accept therefore counts as an unreadable
                // reply, although the server said yes.
                std::optional<Session> session = Session::Restore(Read<WireSession>(reply, 200).token);
                if (!session) {
                    throw Unreadable(200);
                }
                return *session;
            });
    }

    Engine::Promise<> UpdateAccount(const Session& session, const std::optional<std::string>& username,
                                    const std::optional<std::string>& displayName) override {
        // Written by hand in this order, since an absent field is left alone and a null one might not be.
        std::string body;
        if (username) {
            body += ",\"username\":" + StringSerializationAPI::Serialize(*username);
        }
        if (displayName) {
            body += ",\"display_name\":" + StringSerializationAPI::Serialize(*displayName);
        }
        // Each field was added with a leading comma, and the first one is cut here: a username
        // "ann" alone becomes {"username":"ann"}. With neither field set the body is {}, which is
        // still sent. The test for empty is needed because `substr(1)` throws on an empty string.
        body = "{" + (body.empty() ? body : body.substr(1)) + "}";
        return Ignore(Exchange("PUT", "/v2/account", Bearer(session), body));
    }

    Engine::Promise<std::string> Rpc(const Session& session, const std::string& id,
                                     const std::string& payload) override {
        // The payload is itself text, often JSON, and is sent as one JSON string: {"a":1} goes out
        // quoted, with its inner quotes escaped. An empty payload thus still makes a body of two
        // quotes, and `Exchange` sets the content type.
        return Payload(Exchange("POST", "/v2/rpc/" + Engine::Web::Escape(id), Bearer(session),
                                StringSerializationAPI::Serialize(payload)));
    }

    // For calls without a session: the key goes in the query, and the empty authorization makes
    // `Exchange` leave that header out.
    Engine::Promise<std::string> RpcWithHttpKey(const std::string& httpKey, const std::string& id,
                                                const std::string& payload) override {
        return Payload(Exchange(
            "POST", "/v2/rpc/" + Engine::Web::Escape(id) + "?http_key=" + Engine::Web::EscapeQueryValue(httpKey), "",
            StringSerializationAPI::Serialize(payload)));
    }

    Engine::Promise<> AddFriends(const Session& session, const std::vector<std::string>& usernames) override {
        return Ignore(Exchange("POST", "/v2/friend" + UsernamesQuery(usernames), Bearer(session)));
    }

    Engine::Promise<> DeleteFriends(const Session& session, const std::vector<std::string>& usernames) override {
        return Ignore(Exchange("DELETE", "/v2/friend" + UsernamesQuery(usernames), Bearer(session)));
    }

    Engine::Promise<> BlockFriends(const Session& session, const std::vector<std::string>& usernames) override {
        return Ignore(Exchange("POST", "/v2/friend/block" + UsernamesQuery(usernames), Bearer(session)));
    }

    Engine::Promise<std::vector<Friend>> ListFriends(const Session& session) override {
        return ListFriendsFrom(config, session, "", {});
    }

    // Fetches one page; to go on, the caller passes a cursor from the returned list. An empty
    // `cursor` is left out of the target.
    Engine::Promise<ChannelMessageList> ListChannelMessages(const Session& session, const std::string& channelId,
                                                            int limit, bool forward,
                                                            const std::string& cursor) override {
        std::string target = "/v2/channel/" + Engine::Web::Escape(channelId) + "?limit=" + std::to_string(limit) +
                             "&forward=" + (forward ? "true" : "false");
        if (!cursor.empty()) {
            target += "&cursor=" + Engine::Web::EscapeQueryValue(cursor);
        }
        // Captures nothing, so the reply can be read even after the client is gone.
        return Exchange("GET", target, Bearer(session)).Then([](const std::string& reply) {
            auto page = Read<WireChannelMessageList>(reply, 200);
            ChannelMessageList list{.NextCursor = std::move(page.next_cursor),
                                    .PrevCursor = std::move(page.prev_cursor)};
            for (WireChannelMessage& message : page.messages) {
                list.Messages.push_back(ToMessage(std::move(message)));
            }
            return list;
        });
    }

    std::unique_ptr<Socket> CreateSocket() override { return std::make_unique<RealtimeSocket>(config); }

private:
    /// The body of a reply in the 200s. The target's query and the credentials stay out of the log.
    Engine::Promise<std::string> Exchange(const std::string& method, const std::string& target,
                                          const std::string& authorization, const std::string& body = "") const {
        return Exchange(config, method, target, authorization, body);
    }

    // Static, with the address passed in, so that `ListFriendsFrom` can send further pages without
    // a client.
    static Engine::Promise<std::string> Exchange(const ClientConfig& config, const std::string& method,
                                                 const std::string& target, const std::string& authorization,
                                                 const std::string& body) {
        Engine::WebRequest request{.Method = method,
                                   .Url = BaseUrl(config) + target,
                                   .Headers = {{"Accept", "application/json"}},
                                   .Body = body,
                                   .ConnectTimeout = 10,
                                   .Timeout = 30};
        if (!authorization.empty()) {
            request.Headers.emplace_back("Authorization", authorization);
        }
        if (!body.empty()) {
            request.Headers.emplace_back("Content-Type", "application/json");
        }
        // Without a question mark `find` gives npos and the whole target is kept;
        // "/v2/rpc/x?http_key=k" becomes "/v2/rpc/x". The log lines below use this instead of
        // `target`.
        const std::string path = target.substr(0, target.find('?'));
        try {
            return Engine::Web::Send(request).Then([method, path](const Engine::WebResponse& response) {
                // Asked before the status, which means nothing when no answer came. The two
                // failures stay distinct: `Unreachable` here, and below a refusal made from the
                // server's status and body.
                if (response.IsNetworkError()) {
                    Engine::Log::Info("{} {}: no answer from the game server ({})", method, path,
                                      response.StatusMessage);
                    throw Unreachable();
                }
                // 299 still counts as success and 300 does not, so a redirect that reaches this
                // point is a refusal.
                if (response.Status < 200 || response.Status >= 300) {
                    Engine::Log::Info("{} {}: {}", method, path, response.Status);
                    throw RefusalOf(response.Status, response.StatusMessage, response.Body);
                }
                return response.Body;
            });
        } catch (const std::exception&) {
            // A header that would break the request, such as a token with a line break in it.
            return RejectedLater(Engine::Promise<std::string>("Exchange"), Engine::Failure::Current());
        }
    }

    static std::string BaseUrl(const ClientConfig& config) { return config.Scheme + "://" + HostAndPort(config); }

    // Drops the text of a success; a failed exchange still fails the returned promise.
    static Engine::Promise<> Ignore(const Engine::Promise<std::string>& exchange) {
        return exchange.Then([](const std::string&) {});
    }

    // Unwraps the procedure's own text from the reply around it and returns it unparsed, for the
    // caller to read.
    static Engine::Promise<std::string> Payload(const Engine::Promise<std::string>& exchange) {
        return exchange.Then([](const std::string& reply) { return Read<WireRpcReply>(reply, 200).payload; });
    }

    /// Holds a copy of the address, so that a page may come after the client is gone.
    static Engine::Promise<std::vector<Friend>> ListFriendsFrom(const ClientConfig& config, const Session& session,
                                                                const std::string& cursor,
                                                                std::vector<Friend> earlier) {
        std::string target = "/v2/friend?limit=1000";
        if (!cursor.empty()) {
            target += "&cursor=" + Engine::Web::EscapeQueryValue(cursor);
        }
        // The step keeps the `cursor` it asked with, to compare it with the one that comes back.
        // It is `mutable` because `earlier` is moved out of it, which is fine for a step that runs
        // once.
        return Exchange(config, "GET", target, Bearer(session), "")
            .Then([config, session, cursor, earlier = std::move(earlier)](
                      const std::string& reply) mutable -> Engine::Promise<std::vector<Friend>> {
                auto page = Read<WireFriendList>(reply, 200);
                for (WireFriend& entry : page.friends) {
                    earlier.push_back({.State = entry.state,
                                       .User = {.Id = std::move(entry.user.id),
                                                .Username = std::move(entry.user.username),
                                                .DisplayName = std::move(entry.user.display_name)}});
                }
                // A server that hands back the same cursor would otherwise be asked forever.
                if (page.cursor.empty() || page.cursor == cursor || page.friends.empty()) {
                    // An empty page ends the list even when it names a new cursor. The result
                    // holds the friends of all pages in the order they came.
                    return Engine::Promise<std::vector<Friend>>::Resolved(std::move(earlier));
                }
                // Returning a promise makes the outer one wait for it, so the caller sees a single
                // result after the last page. When a later page fails, the whole list fails and
                // the friends gathered so far are not delivered.
                return ListFriendsFrom(config, session, page.cursor, std::move(earlier));
            });
    }

    // `ListFriendsFrom` copies it into its pending step, so later pages do not refer to this
    // member.
    const ClientConfig config;
};

} // namespace

std::optional<Session> Session::Restore(const std::string& authToken) {
    const std::size_t first = authToken.find('.');
    const std::size_t second = first == std::string::npos ? first : authToken.find('.', first + 1);
    // Exactly three parts are accepted: "a.b.c" passes, while "a.b" and "a.b.c.d" give none. A
    // missing first dot also leaves `second` at npos, so one test covers both, and it must come
    // first because the other searches from `second + 1`.
    if (second == std::string::npos || authToken.find('.', second + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::string> claimsText = DecodeBase64Url(authToken.substr(first + 1, second - first - 1));
    if (!claimsText) {
        return std::nullopt;
    }
    try {
        auto claims = StringSerializationAPI::Deserialize<WireClaims>(*claimsText);
        // The user id is the one claim that must not be empty. The expiry is passed on without
        // being compared to the clock, so an expired token still gives a session and the caller
        // has to look at `ExpireTime`.
        if (claims.uid.empty()) {
            return std::nullopt;
        }
        return Session{.AuthToken = authToken,
                       .UserId = std::move(claims.uid),
                       .Username = std::move(claims.usn),
                       .ExpireTime = claims.exp};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The client keeps its own copy of `config`, so the caller's may go away afterwards.
std::unique_ptr<Client> MakeClient(const ClientConfig& config) {
    return std::make_unique<HttpClient>(config);
}

} // namespace Nakama
