/*
 * Tests the real client and its socket against local servers that the tests script themselves:
 * ScriptedListener for HTTP and WebSocketPeer for frames. Much of what these send was recorded
 * beforehand and is looked up by name through Exchange. In the HTTP tests a reply is queued first,
 * then the call is awaited, and ExpectSentAsRecorded compares the latest request with the recorded
 * one. In the socket tests the peer's script runs beside the test and answers with recorded frames
 * renumbered to the client's own requests, while the fixture collects the signals raised. Refusals
 * arrive as ClientError, with a text, a status and a code.
 */
#include "backend/nakama/NakamaClient.h"

#include "backend/StringSerializationAPI.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"
#include "support/WebSocketPeer.h"

#include <boost/describe/class.hpp>
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>

using Nakama::ClientError;
using Nakama::Session;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

/// One exchange recorded on a real server (exchanges.jsonl beside this file), with each reply and frame as the text
/// it was sent as. Tokens written `{token:ann}` are used as they stand, as the test sessions' tokens.
struct Recorded {
    std::string name;
    std::string method;
    std::string target;
    // The whole Authorization header, such as "Bearer {token:ann}"; empty if none was sent.
    std::string auth;
    // For a procedure this is a JSON string in its own quotes, by which ExpectSentAsRecorded knows
    // it.
    std::string body;
    int status = 0;
    std::string text;
    // The frame the client sent, with the cid it had in the recording.
    std::string send;
    // The frames received, in order, under the receiving socket's name, such as "bob1".
    std::map<std::string, std::vector<std::string>> frames;
};
// Deserialize finds the fields through this list, so one added above has to be added here as well.
BOOST_DESCRIBE_STRUCT(Recorded, (), (name, method, target, auth, body, status, text, send, frames))

const Recorded& Exchange(const std::string& name) {
    // Read once, at the first use, and kept for the tests that follow.
    static const std::map<std::string, Recorded> all = [] {
        std::map<std::string, Recorded> read;
        std::ifstream file(VORN_NAKAMA_EXCHANGES);
        for (std::string line; std::getline(file, line);) {
            auto exchange = StringSerializationAPI::Deserialize<Recorded>(line);
            // The pair copies the name into its key before it moves the exchange into its value.
            // Of two lines with the same name the first is kept.
            read.emplace(exchange.name, std::move(exchange));
        }
        return read;
    }();
    // Throws for a name that is not there, which is also how a file that could not be opened shows
    // up.
    return all.at(name);
}

const std::string AnnId = "17e9888d-663b-44dc-b399-6bf9dcf36e7d";
const std::string BobId = "23526545-9a99-43d2-9c17-175d3d0d107d";
// Defined after the two ids it is built from: within one file such constants are set up from top
// to bottom.
const std::string DirectChannel = "4." + AnnId + "." + BobId + ".";

// The id and name are ann's whatever the token. Requests made with cat's or bob's token still
// match the recording, as it is the token that goes out.
Session SessionOf(const std::string& token) {
    return {.AuthToken = token, .UserId = AnnId, .Username = "ann", .ExpireTime = 4102444800};
}

class NakamaClientTest : public EngineTest {
protected:
    /// Queues the recorded reply.
    void Replay(const std::string& name) {
        const Recorded& exchange = Exchange(name);
        // The reason phrase is made up, so a message taken from it and not from the body would
        // show as "Recorded".
        listener.Reply(exchange.status, "Recorded", exchange.text, "Content-Type: application/json\r\n");
    }

    /// The request as the server saw it matches the one recorded, byte for byte.
    void ExpectSentAsRecorded(const std::string& name) {
        const Recorded& exchange = Exchange(name);
        ASSERT_FALSE(listener.Requests().empty());
        const ScriptedListener::Request sent = listener.Requests().back();
        EXPECT_EQ(sent.Line, exchange.method + " " + exchange.target + " HTTP/1.1") << name;
        EXPECT_EQ(sent.Header("Authorization"), exchange.auth) << name;
        // A header sent empty and one not sent look alike in the comparison above.
        EXPECT_EQ(sent.HasHeader("Authorization"), !exchange.auth.empty()) << name;
        if (exchange.body.starts_with('"')) {
            // A procedure's payload, which the writer may escape otherwise.
            EXPECT_EQ(StringSerializationAPI::Deserialize<std::string>(sent.Body),
                      StringSerializationAPI::Deserialize<std::string>(exchange.body))
                << name;
        } else {
            EXPECT_EQ(sent.Body, exchange.body) << name;
        }
    }

    // Runs a call that must be rejected and hands back its error. Promise<> is the common type for
    // calls of different results; callers drop theirs with an empty Then. A call that succeeds
    // fails the test and gives -1 for status and code, which no case expects; an exception of
    // another type passes through.
    ClientError Refusal(const std::function<Engine::Promise<>()>& call) {
        try {
            Await(call());
        } catch (const ClientError& error) {
            return error;
        }
        ADD_FAILURE() << "the call was not refused";
        return {"", -1, -1};
    }

    ScriptedListener listener;
    // The digits after the last colon of the URL. Members are built in the order they stand: the
    // listener has to exist before its port is read, and the port before the client is made.
    const int port = std::stoi(listener.Url().substr(listener.Url().rfind(':') + 1));
    const std::unique_ptr<Nakama::Client> client =
        Nakama::MakeClient({.Host = "127.0.0.1", .Port = port, .ServerKey = "gamekey"});
};

} // namespace

TEST_F(NakamaClientTest, SigningInSendsTheServerKeyAndReadsTheSessionFromTheToken) {
    Replay("auth_new");
    const Session ann = Await(client->AuthenticateEmail("ann@example.com", "password1", "ann", true));
    ExpectSentAsRecorded("auth_new");
    EXPECT_EQ(ann.UserId, AnnId);
    EXPECT_EQ(ann.Username, "ann");
    EXPECT_EQ(ann.ExpireTime, 1800898535);
    EXPECT_THAT(ann.AuthToken, testing::StartsWith("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."));

    Replay("auth_new_name_with_blank");
    EXPECT_EQ(Await(client->AuthenticateEmail("bob@example.com", "password1", "b b", true)).Username, "b b");
    ExpectSentAsRecorded("auth_new_name_with_blank");

    Replay("auth_wrong_password");
    Refusal([&] { return client->AuthenticateEmail("ann@example.com", "password2", std::nullopt, false).Then([] {}); });
    ExpectSentAsRecorded("auth_wrong_password");
}

TEST_F(NakamaClientTest, ARefusalSaysWhatTheServerSaidAndTheStatus) {
    const auto signIn = [&] { return client->AuthenticateEmail("a@example.com", "password1", "a", true).Then([] {}); };
    struct Case {
        std::function<void()> Script;
        std::function<Engine::Promise<>()> Call;
        std::string Message;
        int Status;
        int Code;
    };
    // The text is the message in the server's JSON, or the reason phrase of the reply where the
    // body has none, as for the 502, or fixed words where a 200 has a body that makes no sense.
    // The status follows in brackets. Code is the number the server gave in the body, and 0 where
    // there was none.
    const Case cases[] = {
        {[&] { Replay("auth_wrong_password"); }, signIn, "Invalid credentials. (401)", 401, 16},
        {[&] { Replay("auth_unknown_mail"); }, signIn, "User account not found. (404)", 404, 5},
        {[&] { Replay("token_expired"); }, [&] { return client->ListFriends(SessionOf("expired")).Then([] {}); },
         "Auth token invalid (401)", 401, 16},
        // The procedure's `error` beside the message is not the message.
        {[&] { Replay("rpc_lua_error_with_code"); },
         [&] { return client->Rpc(SessionOf("{token:ann}"), "fail_code", "3").Then([] {}); }, "refused (400)", 400, 3},
        {[&] { listener.Reply(502, "Bad Gateway", "<html>down</html>"); }, signIn, "Bad Gateway (502)", 502, 0},
        {[&] { listener.Reply(200, "OK", "{\"token\":\"not a token\"}"); }, signIn,
         "The game server's answer could not be read. (200)", 200, 0},
        {[&] { listener.Reply(200, "OK", "[]"); }, [&] { return client->ListFriends(SessionOf("t")).Then([] {}); },
         "The game server's answer could not be read. (200)", 200, 0},
    };
    for (const Case& tried : cases) {
        tried.Script();
        const ClientError error = Refusal(tried.Call);
        EXPECT_EQ(error.what(), tried.Message);
        EXPECT_EQ(error.Status, tried.Status) << tried.Message;
        EXPECT_EQ(error.Code, tried.Code) << tried.Message;
    }
}

TEST_F(NakamaClientTest, NoAnswerAtAllIsStatusZeroInWordsAndNoSecretReachesTheLog) {
    listener.HangUp();
    const ClientError error = Refusal(
        [&] { return client->AuthenticateEmail("ann@example.com", "hunter2hunter2", "ann", true).Then([] {}); });
    EXPECT_EQ(error.Status, 0);
    EXPECT_THAT(error.what(), HasSubstr("Cannot reach the game server"));

    // A procedure called with the HTTP key, a refused session token and a server that is not
    // there: three more failures whose log lines could carry a secret.
    Replay("rpc_lua_error_with_code");
    Refusal([&] { return client->RpcWithHttpKey("gamekey", "fail_code", "3").Then([] {}); });
    Replay("token_expired");
    Refusal([&] { return client->ListFriends(SessionOf("secret-token")).Then([] {}); });

    {
        // A server that is not there at all.
        const std::unique_ptr<Nakama::Client> nowhere =
            Nakama::MakeClient({.Host = "127.0.0.1", .Port = 1, .ServerKey = "gamekey"});
        Refusal([&] { return nowhere->Rpc(SessionOf("secret-token"), "echo", "").Then([] {}); });
    }

    std::vector<std::string> lines;
    for (const auto type : {Engine::LogType::Log, Engine::LogType::Warning}) {
        for (std::string& line : log.Take(type)) {
            lines.push_back(std::move(line));
        }
    }
    // Something must have been logged, or the search below would pass on nothing.
    EXPECT_THAT(lines, Not(IsEmpty()));
    for (const std::string& line : lines) {
        for (const char* secret : {"gamekey", "Z2FtZWtleTo", "hunter2", "secret-token"}) {
            EXPECT_THAT(line, Not(HasSubstr(secret)));
        }
    }
}

TEST_F(NakamaClientTest, ProceduresSendThePayloadAsOneJsonStringAndGiveBackTheReplysPayload) {
    Replay("rpc_json_payload");
    // The payload is JSON inside a JSON string: its quotes are escaped on the way out and the
    // reply's wrapping is taken off again, so the same text comes back.
    EXPECT_EQ(Await(client->Rpc(SessionOf("{token:ann}"), "echo", "{\"a\":\"<é>\",\"n\":1}")),
              "{\"a\":\"<é>\",\"n\":1}");
    ExpectSentAsRecorded("rpc_json_payload");

    Replay("rpc_http_key");
    EXPECT_EQ(Await(client->RpcWithHttpKey("gamekey", "echo", "x")), "x");
    ExpectSentAsRecorded("rpc_http_key");

    Replay("rpc_returns_nothing");
    // A procedure that returns nothing gives an empty text, not an error.
    EXPECT_EQ(Await(client->Rpc(SessionOf("{token:ann}"), "return_nil", "")), "");
    ExpectSentAsRecorded("rpc_returns_nothing");
}

TEST_F(NakamaClientTest, AccountAndFriendChangesGoOutAsTheServerTakesThem) {
    // Each call is awaited, so a refusal would throw: deleting a friend nobody knows and blocking
    // a stranger count as done.
    const std::pair<const char*, std::function<Engine::Promise<>()>> cases[] = {
        {"account_update", [&] { return client->UpdateAccount(SessionOf("{token:cat}"), "c c", "C c"); }},
        {"account_update_unchanged",
         [&] { return client->UpdateAccount(SessionOf("{token:cat}"), "c c", std::nullopt); }},
        {"friend_add", [&] { return client->AddFriends(SessionOf("{token:ann}"), {"b b"}); }},
        {"friend_delete_unknown", [&] { return client->DeleteFriends(SessionOf("{token:ann}"), {"nobody"}); }},
        {"friend_block_stranger", [&] { return client->BlockFriends(SessionOf("{token:ann}"), {"c c"}); }},
    };
    for (const auto& [name, call] : cases) {
        Replay(name);
        Await(call());
        ExpectSentAsRecorded(name);
    }

    listener.Reply(200, "OK", "{}");
    Await(client->AddFriends(SessionOf("t"), {"a&b", "c"}));
    // One usernames parameter for each name, with the ampersand escaped; unescaped it would end
    // the first name at "a".
    EXPECT_EQ(listener.Requests().back().Line, "POST /v2/friend?usernames=a%26b&usernames=c HTTP/1.1");
}

TEST_F(NakamaClientTest, FriendsComeFromEveryPageAndAnEmptyObjectIsNone) {
    Replay("friends_empty");
    EXPECT_THAT(Await(client->ListFriends(SessionOf("{token:ann}"))), IsEmpty());

    Replay("friends_mutual_and_sent");
    const std::vector<Nakama::Friend> friends = Await(client->ListFriends(SessionOf("{token:ann}")));
    ASSERT_EQ(friends.size(), 2U);
    EXPECT_EQ(friends[0].State, 0);
    EXPECT_EQ(friends[0].User.Id, BobId);
    EXPECT_EQ(friends[0].User.Username, "b b");
    EXPECT_EQ(friends[1].State, 1);
    EXPECT_EQ(friends[1].User.DisplayName, "C c");

    // Both pages are queued before the one call, which follows the cursor until a page comes
    // without one and joins the results in order.
    listener.Reply(200, "OK", R"({"friends":[{"user":{"id":"1","username":"one"}}],"cursor":"next+page"})");
    listener.Reply(200, "OK", R"({"friends":[{"user":{"id":"2","username":"two"},"state":2}]})");
    const std::vector<Nakama::Friend> paged = Await(client->ListFriends(SessionOf("t")));
    ASSERT_EQ(paged.size(), 2U);
    EXPECT_EQ(paged[0].User.Username, "one");
    EXPECT_EQ(paged[1].State, 2);
    const auto requests = listener.Requests();
    EXPECT_EQ(requests[requests.size() - 2].Line, "GET /v2/friend?limit=1000 HTTP/1.1");
    // The plus sign must be escaped, since a bare one in a query can be read as a blank.
    EXPECT_EQ(requests.back().Line, "GET /v2/friend?limit=1000&cursor=next%2bpage HTTP/1.1");
}

TEST_F(NakamaClientTest, ChatHistoryKeepsTheServersOrderAndCursors) {
    Replay("history_empty");
    EXPECT_THAT(Await(client->ListChannelMessages(SessionOf("{token:ann}"), DirectChannel, 50, false, "")).Messages,
                IsEmpty());
    ExpectSentAsRecorded("history_empty");

    Replay("history_newest_first");
    const Nakama::ChannelMessageList newest =
        Await(client->ListChannelMessages(SessionOf("{token:ann}"), DirectChannel, 50, false, ""));
    ASSERT_EQ(newest.Messages.size(), 2U);
    const Nakama::ChannelMessage& last = newest.Messages[0];
    EXPECT_EQ(last.MessageId, "4038c6bd-ab3c-4531-850e-69b246d49386");
    EXPECT_EQ(last.ChannelId, DirectChannel);
    EXPECT_EQ(last.SenderId, BobId);
    EXPECT_EQ(last.Username, "b b");
    // Still JSON text: the client does not take it apart.
    EXPECT_EQ(last.Content, "{\"text\": \"twö <&>\"}");
    EXPECT_EQ(last.CreateTime, "2026-12-26T17:35:47.240229Z");
    EXPECT_EQ(newest.Messages[1].Username, "ann");
    EXPECT_EQ(newest.NextCursor, "");

    Replay("history_limit_one");
    const Nakama::ChannelMessageList one =
        Await(client->ListChannelMessages(SessionOf("{token:bob}"), DirectChannel, 1, false, ""));
    ExpectSentAsRecorded("history_limit_one");
    EXPECT_EQ(one.Messages.size(), 1U);
    EXPECT_THAT(one.NextCursor, testing::StartsWith("_5h_AwEBGGNoYW5uZWxNZXNzYWdlTGlzdEN1cnNvcgH"));

    listener.Reply(200, "OK", "{}");
    Await(client->ListChannelMessages(SessionOf("t"), DirectChannel, 10, true, one.NextCursor));
    // The cursor's last character is the one that needs escaping and goes out as "%3d"; the rest
    // is sent as it stands.
    EXPECT_EQ(listener.Requests().back().Line, "GET /v2/channel/" + DirectChannel + "?limit=10&forward=true&cursor=" +
                                                   one.NextCursor.substr(0, one.NextCursor.size() - 1) +
                                                   "%3d HTTP/1.1");
}

TEST(NakamaSessionTest, ATokenIsReadWithoutTheServerAndGarbageGivesNone) {
    const std::string recorded = Exchange("token_expired").auth.substr(std::string("Bearer ").size());
    const std::optional<Session> session = Session::Restore(recorded);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->AuthToken, recorded);
    EXPECT_EQ(session->UserId, AnnId);
    EXPECT_EQ(session->Username, "ann");
    EXPECT_EQ(session->ExpireTime, 1798306541);
    // The expiry second itself still counts as valid, one second later does not. Restore is not
    // given the time, so asking is left to the caller.
    EXPECT_FALSE(session->IsExpired(1798306541));
    EXPECT_TRUE(session->IsExpired(1798306542));

    // Keeps the dot, so that a payload and a signature can be appended.
    const std::string header = recorded.substr(0, recorded.find('.') + 1);
    // {"usn":"x"} without a user id, and {"uid":"u","exp":"soon"} with a time that is not a number.
    for (const std::string& token : {std::string(), std::string("abc"), std::string("a.b"), recorded + ".more",
                                     header + "!!!.sig", header + "bm90IGpzb24.sig", header + "eyJ1c24iOiJ4In0.sig",
                                     header + "eyJ1aWQiOiJ1IiwiZXhwIjoic29vbiJ9.sig", header + "e.sig"}) {
        // The other texts have too few parts, one too many, or a payload that cannot be read. Each
        // must give no session and not throw.
        EXPECT_FALSE(Session::Restore(token).has_value()) << token;
    }
}

namespace {

// A plain text search, which relies on the frames having no blanks around the colon. The text
// searched for is 7 characters long: in {"cid":"12"} it starts at 1, the value at 8, the closing
// quote is at 10, and 10 - 1 - 7 = 2 characters are taken. A message without a cid gives an empty
// text.
std::string CidOf(const std::string& message) {
    const std::size_t at = message.find("\"cid\":\"");
    return at == std::string::npos ? "" : message.substr(at + 7, message.find('"', at + 7) - at - 7);
}

/// The recorded frame, as the answer to the request numbered `cid`.
std::string Answering(std::string frame, const std::string& cid) {
    const std::string old = CidOf(frame);
    // The client numbers its requests itself, and a recorded number could match none of them or
    // the wrong one. Frames without a number, such as events, stay as they are.
    if (!old.empty()) {
        frame.replace(frame.find("\"cid\":\"") + 7, old.size(), cid);
    }
    return frame;
}

class NakamaSocketTest : public EngineTest {
protected:
    // Subscribes before anyone connects, so the first signal is not missed. The client is kept in
    // the fixture and so outlives the socket, which the test holds.
    std::unique_ptr<Nakama::Socket> SocketTo(int port) {
        client = Nakama::MakeClient({.Host = "127.0.0.1", .Port = port, .ServerKey = "gamekey"});
        auto socket = client->CreateSocket();
        connections.push_back(socket->Connected.Connect([this] { events.push_back("connected"); }));
        connections.push_back(socket->Closed.Connect([this] { events.push_back("closed"); }));
        connections.push_back(socket->ReceivedNotification.Connect(
            [this](const Nakama::Notification& notification) { notifications.push_back(notification); }));
        connections.push_back(socket->ReceivedChannelMessage.Connect(
            [this](const Nakama::ChannelMessage& message) { messages.push_back(message); }));
        return socket;
    }

    std::unique_ptr<Nakama::Client> client;
    std::vector<std::string> events;
    std::vector<Nakama::Notification> notifications;
    std::vector<Nakama::ChannelMessage> messages;
    // Stands last, so it is destroyed before the vectors its handlers write to.
    std::vector<Engine::Connection> connections;
};

} // namespace

TEST_F(NakamaSocketTest, RepliesFindTheirRequestsAndUnaskedMessagesAreRaised) {
    std::vector<std::string> peerHeard;
    WebSocketPeer peer([&](WebSocketPeer::Link& link) {
        peerHeard.push_back(link.Target);
        link.Ping("keep-alive");
        // Two requests at once, answered the other way round, with unasked messages between.
        const std::string join = link.Read();
        const std::string leave = link.Read();
        peerHeard.push_back(join);
        peerHeard.push_back(leave);
        // The answer to the second request goes first, so replies must be matched by number and
        // not by order.
        link.Write(Answering(Exchange("dm_leave_not_joined").frames.at("bob1").at(0), CidOf(leave)));
        // An event the test does not listen for; it must not upset the replies around it.
        link.Write(R"({"status_presence_event":{"joins":[]}})");
        link.Write(Exchange("notification_reaches_every_socket").frames.at("ann1").at(0));
        for (const std::string& frame : Exchange("dm_join_first").frames.at("ann1")) {
            link.Write(Answering(frame, CidOf(join)));
        }
        const std::string write = link.Read();
        // The client writes this only once it has read the answers sent after the ping, so its pong is in by now.
        peerHeard.push_back(link.Pongs.empty() ? "no pong" : link.Pongs.front());
        peerHeard.push_back(write);
        link.Write(Exchange("friend_add_frames").frames.at("bob1").at(0));
        for (const std::string& frame : Exchange("dm_send").frames.at("bob1")) {
            link.Write(Answering(frame, CidOf(write)));
        }
        // Keeps the script, and with it the link, from ending before the client closes.
        link.Read();
    });
    const auto socket = SocketTo(peer.Port());

    const Engine::Promise<> connecting = socket->Connect(SessionOf("tok.en"), false, 5);
    EXPECT_TRUE(socket->IsConnecting());
    Await(connecting);
    EXPECT_TRUE(socket->IsConnected());
    // Both are sent before either is awaited, as the peer reads both before it answers.
    const auto joined = socket->JoinChat(BobId, Nakama::ChannelType::DirectMessage, true, false);
    const auto left = socket->LeaveChat(DirectChannel);
    EXPECT_EQ(Await(joined).Id, DirectChannel);
    Await(left);

    const Nakama::ChannelMessageAck ack = Await(socket->WriteChatMessage(DirectChannel, "{\"text\":\"twö <&>\"}"));
    EXPECT_EQ(ack.MessageId, "4038c6bd-ab3c-4531-850e-69b246d49386");
    EXPECT_EQ(ack.ChannelId, DirectChannel);
    EXPECT_EQ(ack.Username, "b b");
    EXPECT_EQ(ack.CreateTime, "2026-12-26T17:35:47.240229368Z");
    Await(socket->Close());
    // The script fills peerHeard, so it has to be over before that is read.
    peer.Wait();

    // The writer escapes letters beyond ASCII.
    std::string sent = Exchange("dm_send").send;
    sent.replace(sent.find("ö"), std::string("ö").size(), "\\u00f6");
    // The recorded message is compared under this connection's numbering: the opening {"cid":" is
    // 8 characters, so the digit at index 8 is replaced by 3, this being the third request after
    // the join and the leave.
    EXPECT_THAT(peerHeard, ElementsAre("/ws?lang=en&status=false&token=tok.en", Exchange("dm_join_first").send,
                                       R"({"cid":"2","channel_leave":{"channel_id":")" + DirectChannel + R"("}})",
                                       "keep-alive", sent.substr(0, 8) + "3" + sent.substr(9)));
    ASSERT_EQ(notifications.size(), 2U);
    EXPECT_EQ(notifications[0].Code, 1);
    EXPECT_EQ(notifications[0].Subject, "turn");
    EXPECT_EQ(notifications[0].Content, "{\"match\":\"m\",\"n\":1}");
    EXPECT_EQ(notifications[0].SenderId, BobId);
    EXPECT_TRUE(notifications[0].Persistent);
    EXPECT_EQ(notifications[1].Code, -2);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].SenderId, BobId);
    EXPECT_EQ(messages[0].Username, "b b");
    EXPECT_EQ(messages[0].Content, "{\"text\":\"twö <&>\"}");
    EXPECT_THAT(events, ElementsAre("connected", "closed"));
}

TEST_F(NakamaSocketTest, ARefusedRequestRejectsWithTheServersMessage) {
    WebSocketPeer peer([&](WebSocketPeer::Link& link) {
        for (const char* name : {"dm_send_before_join", "dm_send_error_without_code"}) {
            // Waits for the next message and answers it with the next refusal, in the order in
            // which the cases below expect them.
            link.Write(Answering(Exchange(name).frames.at("bob1").at(0), CidOf(link.Read())));
        }
        link.Read();
    });
    const auto socket = SocketTo(peer.Port());
    Await(socket->Connect(SessionOf("t"), false, 5));

    struct Case {
        const char* Message;
        int Status;
        int Code;
    };
    // The second refusal has no code of its own and reads as status 500 and code 0.
    for (const Case expected : {Case{"Must join channel before sending messages (400)", 400, 3},
                                Case{"Could not persist message to channel history (500)", 500, 0}}) {
        try {
            Await(socket->WriteChatMessage(DirectChannel, "{}"));
            ADD_FAILURE() << "not refused";
        } catch (const ClientError& error) {
            EXPECT_EQ(error.what(), std::string(expected.Message));
            EXPECT_EQ(error.Status, expected.Status);
            EXPECT_EQ(error.Code, expected.Code);
        }
    }
    EXPECT_TRUE(socket->IsConnected()) << "a refusal leaves the connection open";
    Await(socket->Close());
}

TEST_F(NakamaSocketTest, ADroppedConnectionRejectsWhatWaitsAndClosesOnceThenConnectsAgain) {
    WebSocketPeer peer(
        [&](WebSocketPeer::Link& link) {
            // The script serves both connections; the token ends the target and tells which one it
            // is.
            if (link.Target.ends_with("first")) {
                link.Read();
                // The request has been read but not answered, so it is still waiting when the link
                // breaks.
                link.Drop();
            } else {
                link.Read();
            }
        },
        2);
    const auto socket = SocketTo(peer.Port());
    Await(socket->Connect(SessionOf("first"), false, 5));
    const auto waiting = socket->JoinChat(BobId, Nakama::ChannelType::DirectMessage, true, false);
    try {
        Await(waiting);
        ADD_FAILURE() << "not rejected";
    } catch (const ClientError& error) {
        EXPECT_EQ(error.Status, 0);
        EXPECT_THAT(error.what(), HasSubstr("lost"));
    }
    // Gives a second closed signal time to turn up.
    Frames(3);
    EXPECT_THAT(events, ElementsAre("connected", "closed"));
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(socket->IsConnecting());

    Await(socket->Connect(SessionOf("second"), false, 5));
    EXPECT_TRUE(socket->IsConnected());
    Await(socket->Close());
    // Closing what is already closed resolves and raises nothing.
    Await(socket->Close());
    EXPECT_THAT(events, ElementsAre("connected", "closed", "connected", "closed"));
}

TEST_F(NakamaSocketTest, ARefusedTokenRejectsTheConnectWithoutClosedAndRequestsNeedAConnection) {
    ScriptedListener listener;
    const Recorded& garbled = Exchange("socket_token_garbled");
    // The upgrade is refused with a plain HTTP reply. The message expected below differs from the
    // reason phrase given here, so a client that showed the phrase would fail.
    listener.Reply(garbled.status, "Unauthorized", garbled.text, "Content-Type: text/plain\r\n");
    const auto socket = SocketTo(std::stoi(listener.Url().substr(listener.Url().rfind(':') + 1)));

    try {
        Await(socket->Connect(SessionOf("abc"), true, 5));
        ADD_FAILURE() << "not refused";
    } catch (const ClientError& error) {
        EXPECT_EQ(error.what(), std::string("Missing or invalid token (401)"));
        EXPECT_EQ(error.Status, 401);
    }
    EXPECT_EQ(listener.Requests().at(0).Line, "GET /ws?lang=en&status=true&token=abc HTTP/1.1");
    EXPECT_FALSE(socket->IsConnecting());
    // Without a connection a request is rejected and does not wait for one.
    EXPECT_THROW(Await(socket->LeaveChat(DirectChannel)), ClientError);
    Frames(3);
    // A connection that did not open has not closed either.
    EXPECT_THAT(events, IsEmpty());
}
