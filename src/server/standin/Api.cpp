/*
 * Answers a client's HTTP requests and WebSocket frames for accounts, sessions, friends, direct
 * chat, notifications, remote procedures and avatar pictures. An HTTP request enters through
 * Answer, which turns exceptions into a refusal, and Route picks the method by path and verb;
 * handlers behind the bearer check receive verified claims. A socket is first tied to a user by
 * SocketUser, and its frames then go through OnFrame, which checks their shape before JoinChannel
 * or SendMessage reads them. Lasting state goes through the database, while the hub tracks who is
 * online or joined and carries live messages. Changes are stored before they are announced, so a
 * failed write is not announced.
 */
#include "server/standin/Api.h"

#include "backend/nakama/StatusCodes.h"
#include "engine/core/Log.h"
#include "server/standin/Database.h"
#include "server/standin/Hub.h"
#include "server/standin/Identicon.h"
#include "server/standin/Tokens.h"

#include <fmt/core.h>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <set>

namespace StandIn {
namespace {

// 262144 bytes. Answer compares with a plain greater-than, so a body of exactly this size still
// passes.
constexpr std::size_t LargestBody = std::size_t{256} * 1024;
// Counted in bytes, not characters, and checked by SignIn when it creates an account.
constexpr std::size_t LongestPassword = 72;
// One hour, independent of the configured life of the session token. A refresh hands out a new
// refresh token too, so a client that refreshes within the hour keeps its session going.
constexpr std::int64_t RefreshSeconds = 3600;

// Wall-clock seconds since 1970, the unit of token expiry and of user, friend and notification
// times. Chat messages use NowNanos instead, so the two must not be mixed in one field.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Nanoseconds since 1970 for chat messages, so that messages sent within one second still get
// different times. A signed 64-bit count of these lasts until the year 2262.
std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A failure as the server writes it. Procedure calls add an `error` of their own.
HttpAnswer Refuse(int code, const std::string& message) {
    // The code in the body is not the HTTP status; the status is looked up from it. Callers here
    // use 3 for bad input, 5 for not found, 12 for not offered, 13 for an internal failure and 16
    // for failed authentication.
    return {Nakama::StatusOfCode(code), "application/json",
            WriteJson(JsonObject{{"code", code}, {"message", message}})};
}

// Rpc passes true for refusals of its own, which repeats the message as text in `error`, and false
// for a failure reported by the procedure, where `error` is an empty object.
HttpAnswer RefuseCall(int code, const std::string& message, bool errorAsText) {
    return {Nakama::StatusOfCode(code), "application/json",
            WriteJson(JsonObject{
                {"code", code}, {"message", message}, {"error", errorAsText ? Json(message) : Json(JsonObject{})}})};
}

/// The request's body, an empty one read as `{}`; a refusal when it is no JSON.
std::optional<HttpAnswer> ReadBody(const HttpAsk& ask, Json& body) {
    // The parse result is assigned after parsing succeeds, so a refusal leaves the caller's `body`
    // as it was. The parser's own message becomes the text of the refusal.
    try {
        body = ParseJson(ask.Body.empty() ? "{}" : ask.Body);
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        return Refuse(3, error.what());
    }
}

HttpAnswer Reply(const Json& body) {
    return {200, "application/json", WriteJson(body)};
}

// Gives 0 to 15 for a hex digit of either case, such as 11 for 'b', and -1 for any other
// character. Unescape relies on the -1 to recognise a broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes percent escapes in one pass, so "a%2Fb" becomes "a/b" and "%2541" becomes "%41" without
// being decoded again. Query text passes true to read '+' as a blank; path segments pass false,
// where '+' stands for itself.
std::string Unescape(std::string_view text, bool plusIsBlank) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text and be hex, otherwise the '%' is copied as it
        // stands: "100%" and "%4" come out unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            plain += plusIsBlank && text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

using QueryList = std::vector<std::pair<std::string, std::string>>;

// Keeps the pairs in order with repeats, which the handlers need for lists such as several `ids`.
// "a=1&&b" gives a with "1" and b with an empty value; the empty part between the ampersands is
// skipped.
QueryList ParseQuery(std::string_view query) {
    QueryList list;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
        if (part.empty()) {
            continue;
        }
        // The split comes at the first '=' and before decoding, so "k=a=b" has the value "a=b",
        // and an escaped '&' or '=' stays part of its name or value.
        const std::size_t equals = part.find('=');
        list.emplace_back(Unescape(part.substr(0, equals), true),
                          equals == std::string_view::npos ? "" : Unescape(part.substr(equals + 1), true));
    }
    return list;
}

// The first pair of that name wins. A name given without a value yields an empty string, which
// differs from no result; the `unwrap` flag in Rpc depends on that difference.
std::optional<std::string> QueryValue(const QueryList& query, std::string_view name) {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The whole text must be one number in the range of int: "-5" is read, while "", "12x", "+5" and "
// 5" give no value, as does a number that overflows. Range checks are left to the callers.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end() ? std::optional(value) : std::nullopt;
}

bool HasControl(std::string_view text) {
    // The character is taken as unsigned so that bytes from 0x80 up, as in UTF-8 names, are not
    // seen as negative and counted as controls. A blank, 0x20, is not a control here, which is why
    // SignIn looks for blanks in the mail address separately.
    return std::ranges::any_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool IsMailShaped(std::string_view mail) {
    const std::size_t at = mail.find('@');
    if (at == 0 || at == std::string_view::npos || mail.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view domain = mail.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

// Mail addresses and user ids pass through here before lookups and comparisons, so their case
// makes no difference. Usernames do not, and are looked up as given. The cast to unsigned char is
// required, because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Ten letters from a to z, used when a sign-up gives no username. Nothing here makes the name
// unique; SignIn looks it up and AddUser has the last word.
std::string RandomName() {
    std::string name;
    for (int i = 0; i < 10; ++i) {
        name += static_cast<char>('a' + randombytes_uniform(26));
    }
    return name;
}

// A missing field and one that is not a string both read as "". Where the difference between
// absent and empty matters, as for the names in Account, the field is looked up directly instead.
std::string TextOf(const Json& body, std::string_view key) {
    const Json* value = body.Find(key);
    return value != nullptr && value->String() != nullptr ? *value->String() : std::string();
}

// The user as others may see it: the mail address is left out, and Account adds it for the owner.
// `metadata` is a string holding JSON, not an object. An empty display name is omitted rather than
// sent as "".
JsonObject UserJson(const User& user) {
    JsonObject object{{"id", user.Id},
                      {"username", user.Username},
                      {"lang_tag", "en"},
                      {"metadata", "{}"},
                      {"create_time", Rfc3339(user.CreateTime)},
                      {"update_time", Rfc3339(user.UpdateTime)}};
    if (!user.DisplayName.empty()) {
        object["display_name"] = user.DisplayName;
    }
    return object;
}

std::string Base64(std::string_view text) {
    // The length reported by libsodium includes the terminating zero. For "key:" that is 9: eight
    // characters and the zero, which the resize below cuts off so that comparisons with a header
    // value can match.
    std::string encoded(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.find('\0'));
    return encoded;
}

/// What tells a user of a change in friendship, or of a wish to chat.
Notification FromUser(const std::string& userId, const std::string& username, int code, const std::string& words) {
    // For ann and the words "wants to chat" the subject is "ann wants to chat". The content is a
    // JSON text inside a string, not a nested object. Persistent is set, so Api::Notify also
    // stores the notification.
    return {.Id = NewUuid(),
            .Subject = fmt::format("{} {}", username, words),
            .Content = WriteJson(JsonObject{{"username", username}}),
            .Code = code,
            .SenderId = userId,
            .CreateTime = Now(),
            .Persistent = true};
}

/// Whether the path is one of the protocol's, offered here or not: those not offered are refused as such, rather
/// than as unknown.
bool IsOfTheProtocol(std::string_view path) {
    static constexpr std::string_view Families[] = {
        "/v2/account",      "/v2/channel",    "/v2/event",        "/v2/friend",  "/v2/group",   "/v2/iap",
        "/v2/leaderboard",  "/v2/match",      "/v2/notification", "/v2/rpc",     "/v2/session", "/v2/storage",
        "/v2/subscription", "/v2/tournament", "/v2/user",         "/healthcheck"};
    return std::ranges::any_of(Families, [path](std::string_view family) {
        // The family must end where the path ends or at a slash. "/v2/user" and "/v2/user/x"
        // match, but "/v2/users" does not and is answered as not found.
        return path.starts_with(family) && (path.size() == family.size() || path[family.size()] == '/');
    });
}

HttpAnswer NotOffered(const HttpAsk& ask) {
    return Refuse(12, fmt::format("{} {} is not offered by this server", ask.Method, ask.Path));
}

// One shape serves both the history and the live frames; they differ in the digits of the time, 6
// for History and 9 on the socket. The creation time also serves as the update time.
JsonObject MessageJson(const ChatMessage& message, const Channel& channel, int fractionDigits) {
    const std::string time = Rfc3339Nanos(message.CreateTime, fractionDigits);
    return {{"channel_id", message.ChannelId},
            {"message_id", message.Id},
            {"code", 0},
            {"sender_id", message.SenderId},
            {"username", message.Username},
            {"content", message.Content},
            {"create_time", time},
            {"update_time", time},
            {"persistent", true},
            {"user_id_one", channel.UserOne},
            {"user_id_two", channel.UserTwo}};
}

} // namespace

Api::Api(ApiSettings settings, Database& database, TokenSigner& tokens, LuaRuntime& procedures, Hub& hub)
    : settings(std::move(settings)), database(database), tokens(tokens), procedures(procedures), hub(hub) {}

// The size is checked before a handler parses anything. An exception from a handler ends here: its
// text goes to the log, and the client gets a general message with code 13.
HttpAnswer Api::Answer(const HttpAsk& ask) {
    try {
        if (ask.Body.size() > LargestBody) {
            return Refuse(3, "Request body too large");
        }
        return Route(ask);
    } catch (const std::exception& error) {
        Engine::Log::Error("{} {} failed: {}", ask.Method, ask.Path, error.what());
        return Refuse(13, "Internal server error");
    }
}

// The order of the tests matters. Routes that need no session token come first, since a client
// signing in has none yet; sign-in, refresh and procedure calls check their own credentials. Then
// unknown paths are refused, and what follows has a verified caller.
HttpAnswer Api::Route(const HttpAsk& ask) {
    const std::string& path = ask.Path;
    // In this mode a GET below /identicon/ gets through and anything else is answered as not
    // found, before another route can match.
    if (settings.AvatarsOnly && !(path.starts_with("/identicon/") && ask.Method == "GET")) {
        return Refuse(5, "Not Found");
    }
    if (path == "/v2/account/authenticate/email" && ask.Method == "POST") {
        return SignIn(ask);
    }
    if (path == "/v2/account/session/refresh" && ask.Method == "POST") {
        return RefreshSession(ask);
    }
    if (path.starts_with("/v2/rpc/") && (ask.Method == "POST" || ask.Method == "GET")) {
        return Rpc(ask, Unescape(path.substr(8), false));
    }
    if (path.starts_with("/identicon/") && ask.Method == "GET") {
        // "/identicon/ann/64" leaves "ann/64", which gives the name "ann" and size 64. Without a
        // second slash the size is 128; with nothing after the slash the number cannot be read and
        // the request is refused. The split comes before unescaping, so a "%2F" in the name does
        // not end it.
        const std::string rest = path.substr(11);
        const std::size_t slash = rest.find('/');
        const std::optional<int> size =
            slash == std::string::npos ? std::optional(128) : ParseInt(rest.substr(slash + 1));
        if (!size || *size < 8 || *size > 1024) {
            return Refuse(3, "Invalid size");
        }
        return {200, "image/png", IdenticonPng(Unescape(rest.substr(0, slash), false), *size)};
    }
    if (path == "/track/v1" && (ask.Method == "PUT" || ask.Method == "POST")) {
        return Sink(ask, "track.log");
    }
    if (path == "/v2/log" && ask.Method == "POST") {
        return Sink(ask, "remote.log");
    }

    const std::string authorization(ask.Headers.contains("authorization") ? ask.Headers.at("authorization") : "");
    // Checked before the token, so a path outside the protocol gives code 5 even without
    // credentials, while a protocol path asks for the token first and may then end in NotOffered.
    if (!IsOfTheProtocol(path)) {
        return Refuse(5, "Not Found");
    }
    if (!authorization.starts_with("Bearer ")) {
        return Refuse(16, "Auth token required");
    }
    const std::optional<Claims> claims = tokens.Verify(authorization.substr(7), Now());
    // A token can outlive its user, so a valid signature is not enough: the user must still be in
    // the database. Account reads the user without checking again and relies on this.
    if (!claims || !database.UserById(claims->UserId)) {
        return Refuse(16, "Auth token invalid");
    }
    if (path == "/v2/account" && (ask.Method == "GET" || ask.Method == "PUT")) {
        return Account(ask, *claims);
    }
    if (path == "/v2/friend" && (ask.Method == "GET" || ask.Method == "POST" || ask.Method == "DELETE")) {
        return ask.Method == "GET"    ? ListFriends(ask, *claims)
               : ask.Method == "POST" ? ChangeFriends(ask, *claims, FriendChange::Add)
                                      : ChangeFriends(ask, *claims, FriendChange::Delete);
    }
    if (path == "/v2/friend/block" && ask.Method == "POST") {
        return ChangeFriends(ask, *claims, FriendChange::Block);
    }
    if (path.starts_with("/v2/channel/") && ask.Method == "GET") {
        return History(ask, *claims, Unescape(path.substr(12), false));
    }
    if (path == "/v2/notification" && ask.Method == "GET") {
        return ListNotifications(ask, *claims);
    }
    if (path == "/v2/user" && ask.Method == "GET") {
        return Users(ask);
    }
    return NotOffered(ask);
}

// Gives no value when the key is right, so callers return whatever refusal comes back. The key is
// sent as the user name of HTTP Basic authentication with an empty password, hence the ":"
// appended before encoding.
std::optional<HttpAnswer> Api::RefuseWithoutServerKey(const HttpAsk& ask) const {
    const std::string authorization(ask.Headers.contains("authorization") ? ask.Headers.at("authorization") : "");
    if (!authorization.starts_with("Basic ")) {
        return Refuse(16, "Server key required");
    }
    if (authorization.substr(6) != Base64(settings.ServerKey + ":")) {
        return Refuse(16, "Server key invalid");
    }
    return std::nullopt;
}

// Signs in an existing user or creates one. Input is checked first, then the account is looked up
// by mail, or by username when no mail is given. With a mail that is already known, a `username`
// in the query does not change the name.
HttpAnswer Api::SignIn(const HttpAsk& ask) {
    if (std::optional<HttpAnswer> refusal = RefuseWithoutServerKey(ask)) {
        return *refusal;
    }
    Json body;
    if (std::optional<HttpAnswer> refusal = ReadBody(ask, body)) {
        return *refusal;
    }
    if (body.Object() == nullptr) {
        return Refuse(3, "The request body must be an object");
    }
    const QueryList query = ParseQuery(ask.Query);
    const std::string mail = Lower(TextOf(body, "email"));
    const std::string password = TextOf(body, "password");
    const std::optional<std::string> givenName = QueryValue(query, "username");
    // Creating is the default: a missing `create` counts as "true", and just "false" and "0" turn
    // it off.
    const std::string create = QueryValue(query, "create").value_or("true");
    const bool mayCreate = create != "false" && create != "0";

    if (!mail.empty()) {
        if (mail.find(' ') != std::string::npos || HasControl(mail)) {
            return Refuse(3, "Invalid email address, no spaces or control characters allowed.");
        }
        if (!IsMailShaped(mail)) {
            return Refuse(3, "Invalid email address format.");
        }
        if (mail.size() < 10 || mail.size() > 255) {
            return Refuse(3, "Invalid email address, must be 10-255 bytes.");
        }
    }
    if (password.size() < 8) {
        return Refuse(3, "Password must be at least 8 characters long.");
    }
    // From here on, an empty mail means that a username that is not empty was given, which the
    // lookup by name below depends on when it reads `givenName` without a test.
    if (mail.empty() && givenName.value_or("").empty()) {
        return Refuse(3, "Username is required when email address is not supplied.");
    }
    if (givenName && HasControl(*givenName)) {
        return Refuse(3, "Username invalid, no spaces or control characters allowed.");
    }
    if (givenName && (givenName->empty() || givenName->size() > 128)) {
        return Refuse(3, "Username invalid, must be 1-128 bytes.");
    }

    std::optional<User> user = mail.empty() ? database.UserByName(*givenName) : database.UserByEmail(mail);
    bool created = false;
    if (user) {
        // An account without a stored hash cannot be entered with a password, and gets the same
        // answer as a wrong password.
        if (user->PasswordHash.empty() || !IsPassword(user->PasswordHash, password)) {
            return Refuse(16, "Invalid credentials.");
        }
    } else {
        // A new account needs a mail address. Signing in by name alone can find a user but not
        // make one.
        if (!mayCreate || mail.empty()) {
            return Refuse(5, "User account not found.");
        }
        if (password.size() > LongestPassword) {
            return Refuse(13, "Error finding or creating user account.");
        }
        const std::string name = givenName.value_or(RandomName());
        // An early answer for the common case, before the password is hashed. It does not reserve
        // the name, so AddUser can still report it as taken, and the handler below then finds out
        // whether the mail or the name was the cause.
        if (database.UserByName(name)) {
            return Refuse(6, "Username is already in use.");
        }
        const std::int64_t now = Now();
        User made{.Id = NewUuid(),
                  .Username = name,
                  .Email = mail,
                  .PasswordHash = HashPassword(password),
                  .CreateTime = now,
                  .UpdateTime = now};
        try {
            database.AddUser(made);
        } catch (const NameTakenError&) {
            // Another sign-up took the name or the mail while the password was being hashed.
            return database.UserByEmail(mail) ? Refuse(16, "Invalid credentials.")
                                              : Refuse(6, "Username is already in use.");
        }
        user = std::move(made);
        created = true;
    }

    JsonObject reply = NewSession(*user);
    // The field is present when the account is new and left out otherwise, rather than sent as
    // false.
    if (created) {
        reply["created"] = true;
    }
    return Reply(reply);
}

// Both tokens share the user, the issue time and the token id, and differ in expiry and in how
// they are signed. Issued at 1000 with a configured life of 60 seconds, the session token expires
// at 1060 and the refresh token at 4600.
JsonObject Api::NewSession(const User& user) {
    const std::int64_t now = Now();
    const Claims claims{.UserId = user.Id,
                        .Username = user.Username,
                        .IssuedAt = now,
                        .Expires = now + settings.TokenExpirySeconds,
                        .TokenId = NewUuid()};
    Claims refresh = claims;
    refresh.Expires = now + RefreshSeconds;
    return {{"token", tokens.Sign(claims)}, {"refresh_token", tokens.Sign(refresh, true)}};
}

// Trades a refresh token for a new pair. The user is read from the database instead of being
// rebuilt from the claims, so the new tokens carry the current username even if it changed after
// the old ones were signed.
HttpAnswer Api::RefreshSession(const HttpAsk& ask) {
    if (std::optional<HttpAnswer> refusal = RefuseWithoutServerKey(ask)) {
        return *refusal;
    }
    Json body;
    if (std::optional<HttpAnswer> refusal = ReadBody(ask, body)) {
        return *refusal;
    }
    const std::string token = TextOf(body, "token");
    if (token.empty()) {
        return Refuse(3, "Refresh token is required.");
    }
    // The tokens of this server carry no variables: dropping them would be a change that silently did not happen.
    if (const Json* vars = body.Find("vars");
        vars != nullptr && vars->Object() != nullptr && !vars->Object()->empty()) {
        return Refuse(12, "Session variables are not offered by this server");
    }
    // The last argument matches the one NewSession signs refresh tokens with; the bearer check in
    // Route verifies without it.
    const std::optional<Claims> claims = tokens.Verify(token, Now(), true);
    const std::optional<User> user = claims ? database.UserById(claims->UserId) : std::nullopt;
    if (!user) {
        return Refuse(16, "Refresh token invalid or expired.");
    }
    return Reply(NewSession(*user));
}

HttpAnswer Api::Account(const HttpAsk& ask, const Claims& claims) {
    if (ask.Method == "GET") {
        const std::optional<User> user = database.UserById(claims.UserId);
        JsonObject reply{{"user", UserJson(*user)}, {"wallet", "{}"}};
        if (!user->Email.empty()) {
            reply["email"] = user->Email;
        }
        return Reply(reply);
    }
    Json body;
    if (std::optional<HttpAnswer> refusal = ReadBody(ask, body)) {
        return *refusal;
    }
    // Looked up directly so that absent differs from empty. An absent name is left alone, an empty
    // username is refused below, and an empty display name is passed on as a change.
    const Json* username = body.Find("username");
    const Json* displayName = body.Find("display_name");
    const std::optional<std::string> newName =
        username != nullptr && username->String() != nullptr ? std::optional(*username->String()) : std::nullopt;
    const std::optional<std::string> newDisplay = displayName != nullptr && displayName->String() != nullptr
                                                      ? std::optional(*displayName->String())
                                                      : std::nullopt;
    // Fields that this server does not keep: taking them would be a change that silently did not happen.
    for (const char* field : {"avatar_url", "lang_tag", "location", "timezone"}) {
        const std::string value = TextOf(body, field);
        // "en" is accepted as the language because UserJson reports exactly that, so a client may
        // send back what it has read. Empty values ask for nothing and pass too.
        if (!value.empty() && !(value == "en" && std::string_view(field) == "lang_tag")) {
            return Refuse(12, fmt::format("{} is not offered by this server", field));
        }
    }
    if (!newName && !newDisplay) {
        return Refuse(3, "No fields to update.");
    }
    if (newName && (newName->empty() || newName->size() > 128)) {
        return Refuse(3, "Username invalid, must be 1-128 bytes.");
    }
    if (newName && HasControl(*newName)) {
        return Refuse(3, "Username invalid, no spaces or control characters allowed.");
    }
    // Whether the name is free is decided by the update itself instead of by a lookup beforehand,
    // which leaves no gap in which another request could take it.
    try {
        database.UpdateUser(claims.UserId, newName, newDisplay, Now());
    } catch (const NameTakenError&) {
        return Refuse(3, "rpc error: code = AlreadyExists desc = Username is already in use.");
    }
    return Reply(JsonObject{});
}

// Calls a procedure on behalf of the server or of a user. The credentials are tried in a fixed
// order: `http_key` in the query, then a Basic header, then a Bearer token. The first one present
// decides, so a wrong key is refused even if a valid token came along. With a key, the user fields
// of the context are not filled in.
HttpAnswer Api::Rpc(const HttpAsk& ask, const std::string& id) {
    const QueryList query = ParseQuery(ask.Query);
    const std::optional<std::string> httpKey = QueryValue(query, "http_key");
    const std::string authorization(ask.Headers.contains("authorization") ? ask.Headers.at("authorization") : "");
    RpcContext context{.Env = settings.Env, .ClientIp = ask.ClientIp, .ClientPort = ask.ClientPort};

    if (httpKey) {
        if (*httpKey != settings.ServerKey) {
            return RefuseCall(16, "HTTP key invalid", true);
        }
    } else if (authorization.starts_with("Basic ")) {
        if (authorization.substr(6) != Base64(settings.ServerKey + ":")) {
            return RefuseCall(16, "HTTP key invalid", true);
        }
    } else if (authorization.starts_with("Bearer ")) {
        const std::optional<Claims> claims = tokens.Verify(authorization.substr(7), Now());
        if (!claims) {
            return RefuseCall(16, "Auth token invalid", true);
        }
        context.UserId = claims->UserId;
        context.Username = claims->Username;
        context.SessionExpires = claims->Expires;
    } else {
        return RefuseCall(16, "Auth token or HTTP key required", true);
    }
    // Comes after the credentials, so a caller without them gets code 16 whether or not the
    // procedure exists.
    if (!procedures.Has(id)) {
        return RefuseCall(5, "RPC function not found", true);
    }

    // Presence alone counts: "unwrap", "unwrap=true" and "unwrap=false" have the same effect. It
    // applies in both directions, to the body read here and to the result returned at the end.
    const bool unwrap = QueryValue(query, "unwrap").has_value();
    std::string payload;
    // For a GET or an empty body the payload stays empty, and the procedure is still called.
    if (ask.Method == "POST" && !ask.Body.empty()) {
        if (unwrap) {
            payload = ask.Body;
        } else {
            // The body is the payload as one JSON string; anything else is refused in the full server's words.
            std::optional<Json> body;
            try {
                body = ParseJson(ask.Body);
            } catch (const std::runtime_error&) {
            }
            if (!body || body->String() == nullptr) {
                return RefuseCall(3, "json: cannot unmarshal object into Go value of type string", true);
            }
            payload = *body->String();
        }
    }
    for (const auto& [name, value] : ask.Headers) {
        // Procedures see the headers under their usual spelling.
        std::string spelled = name;
        for (std::size_t i = 0; i < spelled.size(); ++i) {
            // The first letter and those after a hyphen are raised, so "user-agent" becomes
            // "User-Agent". The other letters are left as they came.
            if (i == 0 || spelled[i - 1] == '-') {
                spelled[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(spelled[i])));
            }
        }
        context.Headers[spelled].push_back(value);
    }
    for (const auto& [name, value] : query) {
        // These two steer the call itself and are kept from the procedure. Other parameters keep
        // their repeats in order: "a=1&a=2" arrives as a with the values "1" and "2".
        if (name != "http_key" && name != "unwrap") {
            context.QueryParams[name].push_back(value);
        }
    }

    const RpcOutcome outcome = procedures.Call(id, context, payload);
    // A code other than 0 is the procedure's own failure; its text becomes the message and its
    // code also sets the HTTP status.
    if (outcome.Code != 0) {
        return RefuseCall(outcome.Code, outcome.Text, false);
    }
    if (unwrap) {
        return {200, "application/json", outcome.Text};
    }
    return Reply(JsonObject{{"payload", outcome.Text}});
}

// Pages through the caller's friend edges, optionally those of one state. The cursor is a plain
// offset into the list, which is read afresh for each request, so edges added or removed between
// two pages can shift what the next one shows.
HttpAnswer Api::ListFriends(const HttpAsk& ask, const Claims& claims) {
    const QueryList query = ParseQuery(ask.Query);
    const std::optional<int> limit = ParseInt(QueryValue(query, "limit").value_or("100"));
    if (!limit || *limit < 1 || *limit > 1000) {
        return Refuse(3, "Invalid limit - limit must be between 1 and 1000.");
    }
    std::optional<int> state;
    if (const std::optional<std::string> given = QueryValue(query, "state")) {
        state = ParseInt(*given);
        if (!state || *state < 0 || *state > 3) {
            return Refuse(3, "Invalid state - state must be between 0 and 3.");
        }
    }
    // A cursor that is missing, unreadable or negative starts from the beginning instead of being
    // refused.
    const int offset = std::max(0, ParseInt(QueryValue(query, "cursor").value_or("0")).value_or(0));
    const std::vector<FriendEdge> edges = database.Edges(claims.UserId, state);
    JsonArray friends;
    for (std::size_t i = static_cast<std::size_t>(offset); i < edges.size() && std::cmp_less(friends.size(), *limit);
         ++i) {
        JsonObject user = UserJson(edges[i].Other);
        if (hub.IsOnline(edges[i].Other.Id)) {
            user["online"] = true;
        }
        friends.push_back(JsonObject{{"user", std::move(user)},
                                     {"state", edges[i].State},
                                     {"update_time", Rfc3339(edges[i].UpdateTime)},
                                     {"metadata", "{}"}});
    }
    JsonObject reply;
    // With 250 edges, a limit of 100 and cursor 200, 50 friends are listed and 250 is not below
    // 250, so no cursor is sent and the client knows it has reached the end. An offset past the
    // end gives an empty reply in the same way.
    if (offset + friends.size() < edges.size()) {
        reply["cursor"] = std::to_string(offset + friends.size());
    }
    if (!friends.empty()) {
        reply["friends"] = std::move(friends);
    }
    return Reply(reply);
}

// Adds, deletes or blocks the users named in the query. The names and ids are checked before the
// first change, so a refusal changes nothing. After that each user has a transaction of its own,
// and a failure part way leaves the earlier ones changed.
HttpAnswer Api::ChangeFriends(const HttpAsk& ask, const Claims& claims, FriendChange change) {
    const QueryList query = ParseQuery(ask.Query);
    std::vector<User> others;
    for (const auto& [key, value] : query) {
        const bool isId = key == "ids";
        if (key != "usernames" && !isId) {
            continue;
        }
        if (value.empty()) {
            return Refuse(3, isId ? "User ID must not be empty." : "Username must not be empty.");
        }
        if (isId && !IsUuid(value)) {
            return Refuse(3, fmt::format("Invalid user ID '{}'.", value));
        }
        if (isId ? Lower(value) == claims.UserId : value == claims.Username) {
            return Refuse(3, change == FriendChange::Add      ? "Cannot add self as friend."
                             : change == FriendChange::Delete ? "Cannot delete self."
                                                              : "Cannot block self.");
        }
        std::optional<User> other = isId ? database.UserById(Lower(value)) : database.UserByName(value);
        // Drops repeats, such as the same user given by id and by name, and users that do not
        // exist. The caller is tested again by id because a token keeps the username it was signed
        // with: after a rename, the new name would pass the comparison above.
        if (other && other->Id != claims.UserId && std::ranges::find(others, other->Id, &User::Id) == others.end()) {
            others.push_back(std::move(*other));
        }
    }
    const bool askedForSomeone = std::ranges::any_of(
        query, [](const auto& entry) { return entry.first == "usernames" || entry.first == "ids"; });
    // Deleting someone who cannot be found counts as done, while adding or blocking needs at least
    // one real user. A query that names nobody at all succeeds without effect.
    if (others.empty() && askedForSomeone && change != FriendChange::Delete) {
        return Refuse(3, "No valid ID or username was provided.");
    }

    const std::string& me = claims.UserId;
    for (const User& other : others) {
        // Set inside the transaction and read after it, so the other user is told once the change
        // has gone through. 0 means there is nothing to tell.
        int notice = 0;
        database.Transaction([&] {
            // A friendship is two edges, one seen from each side. On the caller's edge 1 is a
            // request sent, 2 a request received, 0 a friendship and 3 a block; no value means no
            // edge. Both are read inside the transaction, so the decision and the writes belong
            // together.
            const std::optional<int> mine = database.Edge(me, other.Id);
            const std::optional<int> theirs = database.Edge(other.Id, me);
            const std::int64_t now = Now();
            if (change == FriendChange::Add) {
                // When A adds B, A's edge becomes 1 and B's 2. When B then adds A, B sees 2 on its
                // own side and 1 on the other, and both become 0. Other combinations are left
                // alone: asking twice, adding a friend again, or adding where either side has a
                // block changes nothing, and the reply is the same.
                if (!mine && !theirs) {
                    database.SetEdge(me, other.Id, 1, now);
                    database.SetEdge(other.Id, me, 2, now);
                    notice = -2;
                } else if (mine == 2 && theirs == 1) {
                    database.SetEdge(me, other.Id, 0, now);
                    database.SetEdge(other.Id, me, 0, now);
                    notice = -3;
                }
            } else if (change == FriendChange::Delete) {
                // True for a friendship or a request pending in either direction; then both edges
                // go and the other user is told. Otherwise just the caller's edge is removed: this
                // lifts the caller's own block quietly and leaves a block set by the other side in
                // place.
                const bool wasMutual =
                    (mine == 0 && theirs == 0) || (mine == 1 && theirs == 2) || (mine == 2 && theirs == 1);
                database.RemoveEdge(me, other.Id);
                if (wasMutual) {
                    database.RemoveEdge(other.Id, me);
                    notice = -9;
                }
            } else {
                database.SetEdge(me, other.Id, 3, now);
                // The other side's edge goes, whether friendship or request, unless it is a block
                // of its own, which must outlast this one. No notice is set, so the blocked user
                // is not told.
                if (theirs != 3) {
                    database.RemoveEdge(other.Id, me);
                }
            }
        });
        if (change == FriendChange::Block) {
            hub.Empty(Channel::Between(me, other.Id).Id);
        }
        if (notice == -2) {
            Notify(other.Id, FromUser(me, claims.Username, notice, "wants to add you as a friend"));
        } else if (notice == -3) {
            Notify(other.Id, FromUser(me, claims.Username, notice, "accepted your friend request"));
        } else if (notice == -9) {
            Notify(other.Id, FromUser(me, claims.Username, notice, "removed you as a friend"));
        }
    }
    return Reply(JsonObject{});
}

// Reads one page of a direct chat. The channel id comes from the path and is not proof of access:
// the caller must be one of the two users it names, or the channel is reported as not found.
HttpAnswer Api::History(const HttpAsk& ask, const Claims& claims, const std::string& channelId) {
    const std::unique_ptr<Channel> channel = Channel::Parse(channelId);
    if (!channel) {
        return Refuse(3, "Invalid channel ID.");
    }
    const QueryList query = ParseQuery(ask.Query);
    const std::optional<int> limit = ParseInt(QueryValue(query, "limit").value_or("1"));
    if (!limit || *limit < 1 || *limit > 100) {
        return Refuse(3, "Invalid limit - limit must be between 1 and 100.");
    }
    if (!channel->Has(claims.UserId)) {
        return Refuse(3, "Channel not found.");
    }
    const bool forward = QueryValue(query, "forward").value_or("true") != "false";
    const int offset = std::max(0, ParseInt(QueryValue(query, "cursor").value_or("0")).value_or(0));
    // Asks for one message more than the limit to learn whether another page exists. With limit 20
    // and cursor 40 it asks for 21; if 21 come back, the extra one is dropped and the next cursor
    // is 60.
    std::vector<ChatMessage> messages = database.Messages(channel->Id, forward, offset, *limit + 1);
    JsonObject reply;
    if (std::cmp_greater(messages.size(), *limit)) {
        messages.pop_back();
        reply["next_cursor"] = std::to_string(offset + *limit);
    }
    if (!messages.empty()) {
        JsonArray list;
        for (const ChatMessage& message : messages) {
            list.push_back(MessageJson(message, *channel, 6));
        }
        reply["messages"] = std::move(list);
    }
    return Reply(reply);
}

HttpAnswer Api::ListNotifications(const HttpAsk& ask, const Claims& claims) {
    const QueryList query = ParseQuery(ask.Query);
    const std::optional<int> limit = ParseInt(QueryValue(query, "limit").value_or("1"));
    if (!limit || *limit < 1 || *limit > 100) {
        return Refuse(3, "Invalid limit - limit must be between 1 and 100.");
    }
    // The cursor is where the next page starts, and stays valid as more arrive.
    const std::optional<int> offset = ParseInt(QueryValue(query, "cacheable_cursor").value_or("0"));
    // A cursor that cannot be read is refused here, whereas the friend list and the history start
    // over from 0.
    if (!offset || *offset < 0) {
        return Refuse(3, "Malformed cursor was used.");
    }
    JsonArray list;
    for (const Notification& notification : database.Notifications(claims.UserId, *offset, *limit)) {
        list.push_back(NotificationJson(notification));
    }
    JsonObject reply;
    // From cursor 0, a page of 3 returns cursor "3", and asking from there later yields what has
    // arrived since. An empty page carries no cursor, so the client goes on using the one it has.
    if (!list.empty()) {
        reply["cacheable_cursor"] = std::to_string(*offset + list.size());
        reply["notifications"] = std::move(list);
    }
    return Reply(reply);
}

// Looks up users by id and name together, in the order of the query. Someone found twice is listed
// once, and unknown ones are left out without an error, so the reply can be an empty object.
HttpAnswer Api::Users(const HttpAsk& ask) {
    const QueryList query = ParseQuery(ask.Query);
    std::vector<User> found;
    bool askedForSomeone = false;
    for (const auto& [key, value] : query) {
        if (key == "facebook_ids") {
            return Refuse(12, "Users by their Facebook ids are not offered by this server");
        }
        if (key != "ids" && key != "usernames") {
            continue;
        }
        askedForSomeone = true;
        if (key == "ids" && !IsUuid(value)) {
            return Refuse(3, fmt::format("ID '{}' is not a valid system ID.", value));
        }
        std::optional<User> user = key == "ids" ? database.UserById(Lower(value)) : database.UserByName(value);
        if (user && std::ranges::find(found, user->Id, &User::Id) == found.end()) {
            found.push_back(std::move(*user));
        }
    }
    if (!askedForSomeone) {
        return Refuse(3, "Specify at least one ID or username.");
    }
    JsonArray users;
    for (const User& user : found) {
        JsonObject entry = UserJson(user);
        if (hub.IsOnline(user.Id)) {
            entry["online"] = true;
        }
        users.push_back(std::move(entry));
    }
    JsonObject reply;
    if (!users.empty()) {
        reply["users"] = std::move(users);
    }
    return Reply(reply);
}

// Stored first, then passed to the hub: if storing fails, the exception leaves before anything is
// sent, and a user who receives the notification can also find it in the list.
void Api::Notify(const std::string& userId, const Notification& notification) {
    if (notification.Persistent) {
        database.AddNotification(userId, notification);
    }
    hub.Notify(userId, notification);
}

HttpAnswer Api::Sink(const HttpAsk& ask, const char* file) {
    // Requests may be served by several threads, and the lock keeps their entries from mixing. The
    // stream is declared after the lock and so is closed, with its buffer written out, before the
    // lock is released.
    const std::scoped_lock lock(sinkMutex);
    std::ofstream out(settings.DataFolder / file, std::ios::app | std::ios::binary);
    out << Rfc3339(Now()) << ' ' << ask.Body << '\n';
    return Reply(JsonObject{});
}

// A missing `status` compares unequal to both texts and so counts as no.
bool Api::AsksToAppearOnline(const std::string& query) {
    const std::optional<std::string> status = QueryValue(ParseQuery(query), "status");
    return status == "true" || status == "1";
}

// Finds the user for a new socket from the `token` in its query, by the same two tests as the
// bearer check in Route: a valid session token and a user who still exists. No value means the
// socket has no user, which is also the result when just avatars are served.
std::optional<Claims> Api::SocketUser(const std::string& query) const {
    if (settings.AvatarsOnly) {
        return std::nullopt;
    }
    const std::optional<std::string> token = QueryValue(ParseQuery(query), "token");
    if (!token) {
        return std::nullopt;
    }
    std::optional<Claims> claims = tokens.Verify(*token, Now());
    return claims && database.UserById(claims->UserId) ? claims : std::nullopt;
}

namespace {

/// The fields that each message kind may have; any other closes the socket, as a malformed message does.
const std::map<std::string, std::vector<std::string>, std::less<>> KnownMessages = {
    {"channel_join", {"target", "type", "persistence", "hidden"}},
    {"channel_leave", {"channel_id"}},
    {"channel_message_send", {"channel_id", "content"}},
    {"ping", {}},
};

/// Messages of the protocol that this server does not offer: each is refused with an error, and the socket stays open.
const std::set<std::string, std::less<>> NotOfferedMessages = {"channel_message_remove",
                                                               "channel_message_update",
                                                               "match_create",
                                                               "match_data_send",
                                                               "match_join",
                                                               "match_leave",
                                                               "matchmaker_add",
                                                               "matchmaker_remove",
                                                               "party_accept",
                                                               "party_close",
                                                               "party_create",
                                                               "party_data_send",
                                                               "party_join",
                                                               "party_join_request_list",
                                                               "party_leave",
                                                               "party_matchmaker_add",
                                                               "party_matchmaker_remove",
                                                               "party_promote",
                                                               "party_remove",
                                                               "rpc",
                                                               "status_follow",
                                                               "status_unfollow",
                                                               "status_update"};

/// The kind of a message that is not offered, if it is one.
std::optional<std::string> NotOfferedKind(const Json& message) {
    // Looks at the field names alone, so a message of this kind is recognised whatever its content
    // looks like.
    if (const JsonObject* fields = message.Object()) {
        for (const auto& [name, value] : *fields) {
            if (NotOfferedMessages.contains(name)) {
                return name;
            }
        }
    }
    return std::nullopt;
}

// Checks the types of the fields, not whether they are present. The handlers rely on it: a
// `hidden` that is there is a bool, and a message kind is an object. An empty object, or one with
// just a `cid`, passes here and is turned away at the end of OnFrame.
bool IsWellFormed(const Json& message) {
    const JsonObject* fields = message.Object();
    if (fields == nullptr) {
        return false;
    }
    for (const auto& [name, value] : *fields) {
        // The `cid` is the client's own label for a message, given back in the reply. It stands
        // beside the message kind and so is not looked up among the kinds.
        if (name == "cid") {
            if (value.String() == nullptr) {
                return false;
            }
            continue;
        }
        const auto kind = KnownMessages.find(name);
        if (kind == KnownMessages.end() || value.Object() == nullptr) {
            return false;
        }
        for (const auto& [field, content] : *value.Object()) {
            if (std::ranges::find(kind->second, field) == kind->second.end()) {
                return false;
            }
            const bool isFlag = field == "persistence" || field == "hidden";
            const bool fits = field == "type" ? content.Number() != nullptr
                              : isFlag        ? content.Bool() != nullptr
                                              : content.String() != nullptr;
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}

std::string ErrorFrame(const std::string& cid, int code, const std::string& message) {
    JsonObject error{{"message", message}};
    // Code 0 means that the error has no code, and the field is then left out. An empty `cid` is
    // left out likewise.
    if (code != 0) {
        error["code"] = code;
    }
    JsonObject frame{{"error", std::move(error)}};
    if (!cid.empty()) {
        frame["cid"] = cid;
    }
    return WriteJson(frame);
}

bool HoldsZero(const Json& value) {
    if (const std::string* text = value.String()) {
        return text->find('\0') != std::string::npos;
    }
    if (const JsonObject* object = value.Object()) {
        return std::ranges::any_of(*object, [](const auto& member) {
            return member.first.find('\0') != std::string::npos || HoldsZero(member.second);
        });
    }
    if (const JsonArray* array = value.Array()) {
        return std::ranges::any_of(*array, HoldsZero);
    }
    return false;
}

} // namespace

// Returns the text to send back and, where the socket is to be closed, the close code with its
// reason. One message leads to one action: if several kinds are present, ping goes first, then
// join, send and leave.
Api::FrameOutcome Api::OnFrame(const std::shared_ptr<SocketSession>& session, const std::string& text) {
    try {
        Json message;
        try {
            message = ParseJson(text);
        } catch (const std::runtime_error&) {
            return {"", std::pair(1000, "received malformed payload")};
        }
        // Must come before IsWellFormed, which does not know these kinds and would have the socket
        // closed instead of answered with an error.
        if (const std::optional<std::string> kind = NotOfferedKind(message)) {
            return {ErrorFrame(TextOf(message, "cid"), 3, *kind + " is not offered by this server"), std::nullopt};
        }
        if (!IsWellFormed(message)) {
            return {"", std::pair(1000, "received malformed payload")};
        }
        const std::string cid = TextOf(message, "cid");
        const auto cidField = cid.empty() ? std::string() : "\"cid\":" + QuoteJson(cid);
        if (message.Find("ping") != nullptr) {
            // Written by hand, so the comma depends on the `cid`: with "7" the reply is
            // {"cid":"7","pong":{}}, without one it is {"pong":{}}.
            return {"{" + cidField + (cid.empty() ? "" : ",") + "\"pong\":{}}", std::nullopt};
        }
        if (const Json* join = message.Find("channel_join")) {
            return {JoinChannel(session, cid, *join), std::nullopt};
        }
        if (const Json* send = message.Find("channel_message_send")) {
            return {SendMessage(session, cid, *send), std::nullopt};
        }
        if (const Json* leave = message.Find("channel_leave")) {
            hub.Leave(session, TextOf(*leave, "channel_id"));
            return {"{" + cidField + "}", std::nullopt};
        }
        return {"", std::pair(1000, "error processing message")};
    } catch (const std::exception& error) {
        Engine::Log::Error("a socket message failed: {}", error.what());
        // 1011 marks a failure on the server's side, as against 1000 above for messages that
        // cannot be accepted.
        return {"", std::pair(1011, "error processing message")};
    }
}

std::string Api::JoinChannel(const std::shared_ptr<SocketSession>& session, const std::string& cid, const Json& join) {
    const std::string target = TextOf(join, "target");
    const Json* type = join.Find("type");
    // A missing type is refused like a wrong one: 2, the direct message between two users, must be
    // given.
    if (type == nullptr || type->Number() == nullptr || *type->Number() != 2) {
        return ErrorFrame(cid, 3, "Only direct messages are offered here: Invalid channel type");
    }
    if (!IsUuid(target) || Lower(target) == session->UserId) {
        return ErrorFrame(cid, 3, "Invalid user ID in direct message join: Invalid channel target");
    }
    const std::string other = Lower(target);
    // Someone who has blocked the caller is reported in the same words as someone who does not
    // exist, so the reply does not reveal the block.
    if (!database.UserById(other) || database.Edge(other, session->UserId) == 3) {
        return ErrorFrame(cid, 3, "User ID not found: Invalid channel target");
    }
    const Json* hidden = join.Find("hidden");
    const Channel channel = Channel::Between(session->UserId, other);
    // The flag can be read without a test because IsWellFormed has let through nothing but a bool
    // here. Left out, it counts as false.
    const Hub::Joined joined = hub.Join(session, channel, hidden != nullptr && *hidden->Bool(), cid);
    if (joined.WasOtherAway) {
        Notify(other, FromUser(session->UserId, session->Username, -1, "wants to chat"));
    }
    return joined.Reply;
}

// Stores a message, sends it to the channel and returns the acknowledgement for the sender. Having
// joined is the condition for sending, and the checks on the other user were made by JoinChannel
// at that time.
std::string Api::SendMessage(const std::shared_ptr<SocketSession>& session, const std::string& cid, const Json& send) {
    const std::unique_ptr<Channel> channel = Channel::Parse(TextOf(send, "channel_id"));
    if (!channel) {
        return ErrorFrame(cid, 3, "Invalid channel identifier");
    }
    if (!hub.IsJoined(session, channel->Id)) {
        return ErrorFrame(cid, 3, "Must join channel before sending messages");
    }
    const std::string content = TextOf(send, "content");
    Json parsed;
    try {
        parsed = ParseJson(content);
    } catch (const std::runtime_error&) {
        return ErrorFrame(cid, 3, "Message content must be a valid JSON object");
    }
    // Valid JSON is not enough: a bare number, string or array is refused too. The parsed value
    // serves the checks, while the text is stored and sent as the client wrote it.
    if (parsed.Object() == nullptr) {
        return ErrorFrame(cid, 3, "Message content must be a valid JSON object");
    }
    if (HoldsZero(parsed)) {
        return ErrorFrame(cid, 0, "Could not persist message to channel history");
    }
    const ChatMessage message{.Id = NewUuid(),
                              .ChannelId = channel->Id,
                              .SenderId = session->UserId,
                              .Username = session->Username,
                              .Content = content,
                              .CreateTime = NowNanos()};
    // Stored before it is broadcast, so someone who reacts to the live message finds it in the
    // history. If storing throws, nobody receives it and OnFrame closes the socket with 1011.
    database.AddMessage(message);
    hub.Broadcast(channel->Id, WriteJson(JsonObject{{"channel_message", MessageJson(message, *channel, 9)}}));

    JsonObject ack = MessageJson(message, *channel, 9);
    // The sender knows its own id and text, so the acknowledgement leaves them out and keeps what
    // the server assigned, such as the message id and the time.
    ack.erase("sender_id");
    ack.erase("content");
    JsonObject frame{{"channel_message_ack", std::move(ack)}};
    if (!cid.empty()) {
        frame["cid"] = cid;
    }
    return WriteJson(frame);
}

} // namespace StandIn
