/*
 * Checks how the server treats its WebSocket clients: what closes a connection, how answering
 * pings keeps one open, and that a stuck client does not hold up another. Tests open `TestSocket`s
 * with a signed-up user's token and use `Notify` to make the server send that user a frame.
 * Sockets opened with false as the last argument neither read nor answer pings until `Listen` is
 * called.
 */
#include "StandInFixture.h"
#include "TestSocket.h"
#include "server/standin/Json.h"

#include <fmt/core.h>

#include <sys/socket.h>

using namespace StandIn;
using testing::HasSubstr;

namespace {

class SocketTest : public StandInFixture {
protected:
    std::string UserId(const std::string& token) const {
        const HttpReply reply = Ask("GET", "/v2/account", "", "Bearer " + token);
        return *ParseJson(reply.Body).Find("user")->Find("id")->String();
    }

    // The script returns nothing, hence the count of 0; comparing the whole report makes a Lua
    // error fail here instead of showing later as a missing frame. The subject is put between
    // quotes in Lua source as it is, so it must contain no quotes or backslashes.
    void Notify(const std::string& userId, const std::string& subject) const {
        EXPECT_EQ(Run(fmt::format(R"(nk.notification_send("{}", "{}", {{}}, 1))", userId, subject)),
                  R"({"count":0,"returns":{}})");
    }
};

} // namespace

TEST_F(SocketTest, ClosesOnAMessageOverFourKilobytesOrABinaryFrame) {
    const std::string token = SignUp("ann");
    TestSocket large(port, "/ws?token=" + token);
    // The filler's 4100 characters alone exceed 4096. Close code 1009 means a message too big.
    large.Send(fmt::format(R"({{"cid":"1","ping":{{}},"x":"{}"}})", std::string(4100, 'x')));
    EXPECT_THAT(large.Receive().value_or(""), HasSubstr(R"("close":1009)"));

    TestSocket binary(port, "/ws?token=" + token);
    // The text would be a good ping in a text frame; here the kind of frame is what ends the
    // connection.
    binary.SendBinary(R"({"ping":{}})");
    EXPECT_THAT(binary.Receive().value_or(""), HasSubstr(R"("close":1000)"));

    TestSocket fine(port, "/ws?token=" + token);
    fine.Send(fmt::format(R"({{"cid":"1","ping":{{}}}})"));
    EXPECT_EQ(fine.Receive(), R"({"cid":"1","pong":{}})");
}

TEST_F(SocketTest, DropsASocketThatAnswersNoPings) {
    // Pings go out every 100 ms and need an answer within 400 ms, so one second is enough for a
    // silent client to be overdue.
    Start({.PingEvery = std::chrono::milliseconds(100), .PongWithin = std::chrono::milliseconds(400)});
    const std::string token = SignUp("ann");
    TestSocket answering(port, "/ws?token=" + token);
    TestSocket silent(port, "/ws?token=" + token, false);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Reading starts after the server has had time to give up, and must then find the connection
    // ended, whatever the close code.
    silent.Listen();
    EXPECT_THAT(silent.Receive().value_or(""), HasSubstr(R"("close":)"));
    Notify(UserId(token), "still here");
    EXPECT_THAT(answering.Receive().value_or(""), HasSubstr("still here"));
}

TEST_F(SocketTest, AClientThatReadsNothingHoldsUpNoOther) {
    const std::string ann = SignUp("ann");
    const std::string annId = UserId(ann);
    TestSocket stalled(port, "/ws?token=" + ann, false);
    TestSocket reading(port, "/ws?token=" + ann);
    // Announces a body of 100 bytes and sends one, so a half-sent HTTP request is left waiting
    // beside the unread socket.
    HttpClient halfway(port);
    halfway.Send("POST /v2/rpc/echo HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");

    // Far more than the stalled socket's buffers hold.
    const std::string subject(20000, 's');
    // 500 times 20,000 bytes is about 10 MB for each socket. `Notify` waits for its reply, so a
    // send that waited on the stalled client would hold up this loop.
    for (int i = 0; i < 500; ++i) {
        Notify(annId, subject);
    }
    for (int i = 0; i < 500; ++i) {
        ASSERT_THAT(reading.Receive().value_or(""), HasSubstr(subject)) << i;
    }
}

TEST_F(SocketTest, RefusesAnOpeningWithoutAValidToken) {
    EXPECT_EQ(TestSocket::OpeningStatus(port, "/ws?token=abc"), 401);
    EXPECT_EQ(TestSocket::OpeningStatus(port, "/ws"), 401);
    // Sends the handshake by hand, because `OpeningStatus` gives just the status and the text is
    // checked here.
    HttpClient client(port);
    const HttpReply reply = client.Ask("GET", "/ws?token=abc", "",
                                       "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n");
    EXPECT_EQ(reply.Body, "Missing or invalid token\n");
}
