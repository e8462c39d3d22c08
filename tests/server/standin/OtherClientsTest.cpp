/*
 * Drives a running server over HTTP and WebSocket and checks its answers on the friend,
 * notification, session refresh, user and presence routes. Each test signs up its own accounts on
 * a server the fixture starts anew with a fresh data folder, so names such as ann and bob can be
 * reused. A user's token goes along as a Bearer header, and notifications from the server's side
 * are raised by running Lua through `Run`. Replies are read as parsed JSON, or compared as raw
 * text where an empty result must be exactly {}.
 */
#include "StandInFixture.h"
#include "TestSocket.h"
#include "server/standin/Json.h"

#include <fmt/core.h>

using namespace StandIn;
using testing::HasSubstr;
using testing::Not;

namespace {

/// What other clients of the same protocol use beyond the game: friends by id, session refresh, the list of
/// notifications, users, and presence on the socket.
class OtherClientsTest : public StandInFixture {
protected:
    // Finds whom a token belongs to by reading user.id from the account reply, since tests sign up
    // by name while several routes take ids. The look-ups are dereferenced at once, so the token
    // must be one the server accepts.
    std::string UserId(const std::string& token) const {
        return *ParseJson(Ask("GET", "/v2/account", "", "Bearer " + token).Body).Find("user")->Find("id")->String();
    }

    /// The reply's body, less what differs from run to run.
    static Json Body(const HttpReply& reply) { return ParseJson(reply.Body); }
};

/// The state of the first entry of a friend list, or "none".
std::string FirstState(const Json& friends) {
    // The server answers an empty list as {}, without the "friends" key, so a null look-up counts
    // as "none" just as an empty array does. The state is written back as JSON text, which is why
    // callers compare with "1" and not 1.
    const Json* list = friends.Find("friends");
    return list != nullptr && !list->Array()->empty() ? WriteJson(*list->Array()->front().Find("state")) : "none";
}

} // namespace

// An invitation shows as state 1 in the sender's list, and a friendship as state 0 in both lists.
TEST_F(OtherClientsTest, AFriendAddedByIdIsInvitedAndBecomesAFriendWhenAddedBack) {
    const std::string ann = SignUp("ann");
    const std::string bob = SignUp("bob");
    const std::string bobId = UserId(bob);
    // Opened before the invitation goes out, so that the notification it raises has a socket to
    // arrive on.
    TestSocket bobsSocket(port, "/ws?token=" + bob);

    EXPECT_EQ(Ask("POST", "/v2/friend?ids=" + bobId, "", "Bearer " + ann).Status, 200);
    EXPECT_EQ(FirstState(Body(Ask("GET", "/v2/friend", "", "Bearer " + ann))), "1");
    EXPECT_THAT(bobsSocket.Receive().value_or(""), HasSubstr("ann wants to add you as a friend"));

    // Accepting has no call of its own: the same request from the invited side turns the
    // invitation into a friendship.
    EXPECT_EQ(Ask("POST", "/v2/friend?ids=" + UserId(ann), "", "Bearer " + bob).Status, 200);
    EXPECT_EQ(FirstState(Body(Ask("GET", "/v2/friend", "", "Bearer " + ann))), "0");
    EXPECT_EQ(FirstState(Body(Ask("GET", "/v2/friend", "", "Bearer " + bob))), "0");

    // Each refusal must be a 400 with its own text: a well-formed id that no account has, text
    // that is no id, and ann's own id, first for adding and then for blocking. They are sent as
    // ann, which is what makes the last two concern herself.
    const struct {
        std::string Target;
        std::string Message;
    } refusals[] = {
        {"/v2/friend?ids=00000000-0000-4000-8000-000000000000", "No valid ID or username was provided."},
        {"/v2/friend?ids=bob", "Invalid user ID 'bob'."},
        {"/v2/friend?ids=" + UserId(ann), "Cannot add self as friend."},
        {"/v2/friend/block?ids=" + UserId(ann), "Cannot block self."},
    };
    for (const auto& [target, message] : refusals) {
        const HttpReply reply = Ask("POST", target, "", "Bearer " + ann);
        EXPECT_EQ(reply.Status, 400) << target;
        EXPECT_THAT(reply.Body, HasSubstr(message)) << target;
    }

    // One delete by ann takes bob out of her list, and the emptied list is the bare object {}
    // rather than an empty array.
    EXPECT_EQ(Ask("DELETE", "/v2/friend?ids=" + bobId, "", "Bearer " + ann).Status, 200);
    EXPECT_EQ(Ask("GET", "/v2/friend", "", "Bearer " + ann).Body, "{}");
}

// Three notifications are raised for bob and two must remain: the friend invitation and the one
// sent with true as its last argument.
TEST_F(OtherClientsTest, KeepsPersistentNotificationsForTheListOldestFirstPageByPage) {
    const std::string ann = SignUp("ann");
    const std::string bob = SignUp("bob");
    const std::string bobId = UserId(bob);
    // Asked before anything is sent, so that the counts below are known to start from nothing.
    EXPECT_EQ(Ask("GET", "/v2/notification?limit=10", "", "Bearer " + bob).Body, "{}");

    Ask("POST", "/v2/friend?usernames=bob", "", "Bearer " + ann);
    // {{}} is fmt's escape for {}, so Lua gets an empty table as the content. The last argument is
    // the persistent flag; false must keep this one out of the list even though it is sent between
    // the two that stay.
    Run(fmt::format(R"(nk.notification_send("{}", "not kept", {{}}, 1, nil, false))", bobId));
    Run(fmt::format(R"(nk.notification_send("{}", "your turn", {{game="g"}}, 2, nil, true))", bobId));

    // With two notifications kept, a limit of 1 forces a second page, and the first must hold the
    // older of the two, the invitation.
    const Json first = Body(Ask("GET", "/v2/notification?limit=1", "", "Bearer " + bob));
    ASSERT_NE(first.Find("notifications"), nullptr);
    ASSERT_EQ(first.Find("notifications")->Array()->size(), 1U);
    const Json& friendship = (*first.Find("notifications")->Array())[0];
    EXPECT_EQ(*friendship.Find("subject")->String(), "ann wants to add you as a friend");
    // The server gives the invitation this code itself, whereas the Lua calls above pass their own
    // codes, 1 and 2.
    EXPECT_EQ(*friendship.Find("code")->Number(), -2);
    EXPECT_EQ(*friendship.Find("sender_id")->String(), UserId(ann));
    EXPECT_EQ(*friendship.Find("persistent")->Bool(), true);

    // The cursor marks where the first page ended. Sent back with room for 10 entries, it must
    // give just one, "your turn": the invitation is not repeated, and "not kept" did not slip in
    // between.
    const std::string cursor = *first.Find("cacheable_cursor")->String();
    const Json second = Body(Ask("GET", "/v2/notification?limit=10&cacheable_cursor=" + cursor, "", "Bearer " + bob));
    ASSERT_EQ(second.Find("notifications")->Array()->size(), 1U) << WriteJson(second);
    EXPECT_EQ(*(*second.Find("notifications")->Array())[0].Find("subject")->String(), "your turn");
    // The content travels as a string that holds JSON, not as a nested object, so the Lua table
    // {game="g"} is compared as text.
    EXPECT_EQ(*(*second.Find("notifications")->Array())[0].Find("content")->String(), R"({"game":"g"})");

    // Having sent the invitation puts nothing in ann's own list. The two requests after it fail
    // for different reasons: a limit of 101 is a bad request, and the last one has an acceptable
    // limit but no token.
    EXPECT_EQ(Ask("GET", "/v2/notification?limit=10", "", "Bearer " + ann).Body, "{}") << "only bob's";
    EXPECT_EQ(Ask("GET", "/v2/notification?limit=101", "", "Bearer " + bob).Status, 400);
    EXPECT_EQ(Ask("GET", "/v2/notification?limit=10").Status, 401);
}

// Signing in gives two tokens with separate uses, and the test also tries each in the other's
// place: the session token on the refresh route, and the refresh token on the account route.
TEST_F(OtherClientsTest, ARefreshTokenGivesANewSessionAndNothingElseDoes) {
    // Signs up by hand, because `SignUp` hands back the session token alone and the refresh token
    // is needed here.
    const HttpReply signIn = Ask("POST", "/v2/account/authenticate/email?create=true&username=ann",
                                 R"({"email":"ann@example.com","password":"password1"})", "Basic Z2FtZWtleTo=");
    const std::string token = *Body(signIn).Find("token")->String();
    const std::string refresh = *Body(signIn).Find("refresh_token")->String();
    // The refresh token goes in the request's body, while the header carries the server's key, as
    // it does at sign-in.
    const std::string body = WriteJson(JsonObject{{"token", refresh}});

    const HttpReply refreshed = Ask("POST", "/v2/account/session/refresh", body, "Basic Z2FtZWtleTo=");
    ASSERT_EQ(refreshed.Status, 200) << refreshed.Body;
    const std::string newToken = *Body(refreshed).Find("token")->String();
    // The id is asked for with the new token, so this shows both that the server accepts it and
    // that it leads to the same account.
    EXPECT_EQ(UserId(newToken), UserId(token));
    EXPECT_NE(Body(refreshed).Find("refresh_token"), nullptr);

    // Each row changes one thing about the request that has just succeeded: the session token
    // instead of the refresh token, no token, no key, another key, and added vars. Wrong
    // credentials give 401, a missing field 400, and the vars, which the server does not take,
    // 501.
    const struct {
        std::string Body;
        std::string Key;
        int Status;
    } refusals[] = {
        {WriteJson(JsonObject{{"token", token}}), "Basic Z2FtZWtleTo=", 401},
        {"{}", "Basic Z2FtZWtleTo=", 400},
        {body, "", 401},
        {body, "Basic bm9wZTo=", 401},
        {WriteJson(JsonObject{{"token", refresh}, {"vars", JsonObject{{"a", "b"}}}}), "Basic Z2FtZWtleTo=", 501},
    };
    for (const auto& [text, key, status] : refusals) {
        EXPECT_EQ(Ask("POST", "/v2/account/session/refresh", text, key).Status, status) << text << " " << key;
    }
    EXPECT_EQ(Ask("GET", "/v2/account", "", "Bearer " + refresh).Status, 401) << "a refresh token is no sign-in";
}

TEST_F(OtherClientsTest, ListsUsersByIdAndNameAndTellsWhoIsOnline) {
    const std::string ann = SignUp("ann");
    const std::string bob = SignUp("bob");
    const std::string annId = UserId(ann);

    // Ids and names can be mixed in one request. A name that nobody has is left out without
    // failing the rest, so three asked for give two users.
    const Json both =
        Body(Ask("GET", fmt::format("/v2/user?ids={}&usernames=bob&usernames=nobody", annId), "", "Bearer " + bob));
    // Asserted rather than expected, because the lines below index into the array and could not go
    // on without it.
    ASSERT_NE(both.Find("users"), nullptr);
    ASSERT_EQ(both.Find("users")->Array()->size(), 2U);
    EXPECT_EQ(*(*both.Find("users")->Array())[0].Find("username")->String(), "ann");
    EXPECT_EQ(*(*both.Find("users")->Array())[1].Find("username")->String(), "bob");
    // ann has no socket yet, and being offline is told by leaving the field out, not by false.
    EXPECT_EQ((*both.Find("users")->Array())[0].Find("online"), nullptr);

    // Waits 300 ms instead of the default five seconds, since silence is the expected outcome and
    // the whole wait is spent each time.
    TestSocket quiet(port, "/ws?token=" + ann);
    EXPECT_EQ(quiet.Receive(std::chrono::milliseconds(300)), std::nullopt) << "nothing is sent on a plain opening";
    // With status=true the first frame is ann's own joining. The socket stays in scope to the end
    // of the test, so she is still connected when bob asks whether she is online.
    TestSocket present(port, "/ws?status=true&token=" + ann);
    const std::optional<std::string> presence = present.Receive();
    ASSERT_TRUE(presence);
    const Json event = ParseJson(*presence);
    ASSERT_NE(event.Find("status_presence_event"), nullptr) << *presence;
    EXPECT_EQ(*(*event.Find("status_presence_event")->Find("joins")->Array())[0].Find("user_id")->String(), annId);

    const Json online = Body(Ask("GET", "/v2/user?ids=" + annId, "", "Bearer " + bob));
    EXPECT_EQ(*(*online.Find("users")->Array())[0].Find("online")->Bool(), true);

    // A name nobody has is a valid question with an empty answer, while naming no user at all, or
    // giving an id that is not in the form of one, is a 400.
    EXPECT_EQ(Ask("GET", "/v2/user?usernames=nobody", "", "Bearer " + bob).Body, "{}");
    EXPECT_EQ(Ask("GET", "/v2/user", "", "Bearer " + bob).Status, 400);
    EXPECT_EQ(Ask("GET", "/v2/user?ids=ann", "", "Bearer " + bob).Status, 400);
}

TEST_F(OtherClientsTest, RefusesWhatItDoesNotOfferAndNeverAnswersItWithSuccess) {
    const std::string ann = SignUp("ann");
    // 501 is for what the server recognises but does not offer, and 404 for a path it does not
    // know. The method and the query count as much as the path: /v2/friend takes POST but not PUT,
    // and /v2/user takes ids but not facebook_ids.
    const struct {
        std::string Method;
        std::string Target;
        int Status;
    } asks[] = {
        {"GET", "/v2/storage/collection", 501},
        {"DELETE", "/v2/notification?ids=00000000-0000-4000-8000-000000000000", 501},
        {"POST", "/v2/account/authenticate/device", 501},
        {"PUT", "/v2/friend?usernames=bob", 501},
        {"GET", "/v2/user?facebook_ids=1", 501},
        {"GET", "/v2/nope", 404},
    };
    for (const auto& [method, target, status] : asks) {
        const HttpReply reply = Ask(method, target, "", "Bearer " + ann);
        EXPECT_EQ(reply.Status, status) << method << " " << target;
        EXPECT_THAT(reply.Body, HasSubstr(R"("code":)")) << method << " " << target;
    }
    // One field that is not offered refuses the whole update. display_name is accepted in the
    // later request, yet after this 501 the account must not show it, so nothing may be stored
    // before each field has been checked.
    const HttpReply avatar =
        Ask("PUT", "/v2/account", R"({"display_name":"Ann","avatar_url":"http://a/b.png"})", "Bearer " + ann);
    EXPECT_EQ(avatar.Status, 501);
    EXPECT_THAT(Ask("GET", "/v2/account", "", "Bearer " + ann).Body, Not(HasSubstr("display_name")))
        << "all or nothing";
    EXPECT_EQ(Ask("PUT", "/v2/account", R"({"display_name":"Ann","lang_tag":"en"})", "Bearer " + ann).Status, 200);

    TestSocket socket(port, "/ws?token=" + ann);
    // What is not offered on the socket is answered with an error frame instead of a close. The
    // cid is the client's label for its message, and the pong below carries back the 2 it was
    // asked with.
    socket.Send(R"({"cid":"1","status_follow":{"user_ids":["00000000-0000-4000-8000-000000000000"]}})");
    EXPECT_THAT(socket.Receive().value_or(""), HasSubstr("status_follow is not offered by this server"));
    socket.Send(R"({"cid":"2","ping":{}})");
    EXPECT_EQ(socket.Receive(), R"({"cid":"2","pong":{}})") << "the socket stays open";
}
