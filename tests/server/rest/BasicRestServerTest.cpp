/*
 * Drives the REST server through real connections on the local machine. A test adds its routes,
 * starts the server on a port the system picks and sends it requests, often as raw text, so that
 * framing, limits and closing can be checked to the byte. Handlers run on the server's worker
 * threads; where timing matters, the tests use few workers and hold them with promises or
 * semaphores instead of sleeping. What a handler captures by reference is declared before the
 * server, so that it outlives the workers.
 */
#include "server/rest/BasicRestServer.h"

#include "engine/core/Errors.h"
#include "support/HttpClient.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <future>
#include <list>
#include <semaphore>
#include <thread>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;
using Zarn::BasicRestServer;
using Zarn::HttpRequest;
using Zarn::HttpResponse;

namespace {

const std::string NotFoundPage = "<h1>Requested Document Not Found</h1>";

// The handler keeps its own copy of the text, since it runs long after this call has returned.
Zarn::ProcessRequest Say(const std::string& text) {
    return [text](const HttpRequest&, HttpResponse& response) { response.WriteString(text); };
}

void Echo(const HttpRequest& request, HttpResponse& response) {
    response.WriteString(request.Body);
}

/// Adds "POST /echo" and starts the server on a free port.
int Start(BasicRestServer& server) {
    // Routes are tried in the order they were added, so "/echo" comes after those that a test has
    // added itself.
    server.AddRoute("POST", "^/echo$", Echo);
    server.Start("127.0.0.1", 0);
    return server.Port();
}

// Tells by connecting; the connection is closed again at once.
bool IsListening(int port) {
    try {
        const HttpClient client(port);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

// A pattern is searched for in the path, without the query: "/exec$" is found in "/v1/exec" and in
// "/exec?to=/else", but not in "/a?to=/exec". Methods are compared with their case, and a PATCH
// route can be added but is not served.
TEST(BasicRestServer, TheFirstRouteOfTheMethodThatIsFoundInThePathAnswers) {
    BasicRestServer server(1);
    server.AddRoute("POST", "/exec$", Say("exec"));
    server.AddRoute("POST", "/(.*)$", Say("other"));
    server.AddRoute("GET", "/exec$", Say("get"));
    server.AddRoute("PATCH", "/exec$", Say("ignored"));
    // The same method and pattern twice is refused, and so is a pattern that is not a valid
    // expression.
    EXPECT_THROW(server.AddRoute("GET", "/exec$", Echo), Engine::ArgumentError);
    EXPECT_THROW(server.AddRoute("GET", "(", Echo), Engine::ArgumentError);
    HttpClient client(Start(server));

    const std::array<std::string, 3> cases[] = {
        {"POST", "/v1/exec", "exec"},     {"POST", "/exec?to=/else", "exec"}, {"POST", "/exec/more", "other"},
        {"POST", "/a?to=/exec", "other"}, {"POST", "/\xFF", "other"},         {"GET", "/exec", "get"},
        {"GET", "/a", NotFoundPage},      {"PATCH", "/exec", NotFoundPage},   {"get", "/exec", NotFoundPage},
    };
    for (const auto& [method, url, body] : cases) {
        const HttpReply reply = client.Ask(method, url);
        EXPECT_EQ(reply.Body, body) << method << " " << url;
        EXPECT_EQ(reply.Status, body == NotFoundPage ? 404 : 200);
    }

    // A reply to HEAD announces the 37 bytes of the page without sending them. The client asks for
    // the connection to be closed because ReceiveRest reads until its end.
    client.Send(HttpClient::Request("HEAD", "/exec", "", "Connection: close\r\n"));
    EXPECT_EQ(client.ReceiveRest(),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 37\r\nConnection: close\r\n\r\n");
}

TEST(BasicRestServer, AHandlerSeesTheWholeRequest) {
    HttpRequest seen;
    BasicRestServer server(1);
    // An empty pattern is found in every path.
    server.AddRoute("PUT", "", [&](const HttpRequest& request, HttpResponse&) { seen = request; });
    HttpClient(Start(server)).Ask("PUT", "http://host/a%20b?x=1?&y", "body", "X-Tag: one\r\nx-TAG: two\r\n");
    server.Stop();

    EXPECT_EQ(seen.RawUrl, "http://host/a%20b?x=1?&y");
    // The host is cut off and the escape stays undecoded. The query starts after the first
    // question mark, so the second one belongs to it. Headers whose names differ only in case are
    // joined in the order they came.
    EXPECT_EQ(seen.Path, "/a%20b");
    EXPECT_EQ(seen.Query, "x=1?&y");
    EXPECT_EQ(seen.Header("x-tag"), "one, two");
    EXPECT_EQ(seen.Header("absent"), "");
    EXPECT_EQ(seen.Body, "body");
}

TEST(HttpRequest, ItsPostDataIsUtf8) {
    EXPECT_EQ(Zarn::GetRequestPostData({.Body = "Zoë"}), "Zoë");
    // The byte EB is "ë" in ISO-8859-1 and has to become two bytes in UTF-8. Without a charset the
    // body counts as UTF-8 already.
    const HttpRequest latin1{.Headers = {{"content-type", "application/json; charset=ISO-8859-1"}}, .Body = "Zo\xEB"};
    EXPECT_EQ(Zarn::GetRequestPostData(latin1), "Zoë");
}

TEST(BasicRestServer, OneConnectionCarriesPipelinedChunkedAndAnnouncedBodies) {
    BasicRestServer server(2);
    HttpClient client(Start(server));

    // Both requests go out in one piece, and the replies must come in the same order although
    // there are two workers. The second body arrives as two chunks of three bytes.
    client.Send(HttpClient::Request("POST", "/echo", "first") +
                "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nsec\r\n3\r\nond\r\n0\r\n\r\n");
    EXPECT_EQ(client.Receive().Body, "first");
    EXPECT_EQ(client.Receive().Body, "second");

    // The client holds the body back until the interim reply has come.
    client.Send("POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    EXPECT_EQ(client.Receive().Status, 100);
    client.Send("third");
    EXPECT_EQ(client.Receive().Body, "third");

    // A connection under HTTP/1.0 ends with its reply, which lets ReceiveRest return.
    client.Send("POST /echo HTTP/1.0\r\nContent-Length: 4\r\n\r\nlast");
    EXPECT_THAT(client.ReceiveRest(), EndsWith("\r\n\r\nlast"));
}

TEST(BasicRestServer, WhatIsTooLargeOrMalformedIsRefused) {
    BasicRestServer server(1);
    const int port = Start(server);
    const std::string mebibyte(1 << 20, 'x');
    // Exactly 1048576 bytes are still accepted. The comparison is made outside the macro so that a
    // failure does not print a mebibyte.
    EXPECT_TRUE(HttpClient(port).Ask("POST", "/echo", mebibyte).Body == mebibyte);

    // One byte more is refused, whether it is announced or comes as a further chunk after one of
    // hexadecimal 100000 bytes. An announced length that is too large gets 413 in place of the
    // interim reply. A head that is too large gets 431.
    const std::pair<std::string, int> cases[] = {
        {HttpClient::Request("POST", "/echo", mebibyte + "x"), 413},
        {"POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99999999999\r\n\r\n", 413},
        {"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + mebibyte + "\r\n1\r\nx\r\n", 413},
        {HttpClient::Request("GET", "/" + mebibyte), 431},
        {"POST /echo HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"\x16\x03\x01 not HTTP\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        HttpClient client(port);
        client.Send(request);
        EXPECT_EQ(client.Receive().Status, status) << request.substr(0, 80);
        // The server closes the connection after refusing, as nothing tells where a next request
        // would start.
        EXPECT_EQ(client.ReceiveRest(), "");
    }
}

TEST(BasicRestServer, AFailingHandlerAnswers500AndTheWorkerGoesOn) {
    LogCapture log;
    BasicRestServer server(1);
    server.AddRoute("GET", "/fail", [](const HttpRequest&, HttpResponse& response) {
        // What was written before the exception must not reach the client.
        response.WriteString("half a reply");
        throw std::runtime_error("broken");
    });
    HttpClient client(Start(server));

    const HttpReply reply = client.Ask("GET", "/fail");

    EXPECT_EQ(reply.Status, 500);
    EXPECT_EQ(reply.Body, "");
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre(HasSubstr("broken")));
    // With a single worker, this reply shows that the worker has survived, and that the connection
    // has too.
    EXPECT_EQ(client.Ask("POST", "/echo", "next").Body, "next");
}

TEST(BasicRestServer, NoTextBreaksOutOfTheStatusLine) {
    BasicRestServer server(1);
    server.AddRoute("POST", "/quote", [](const HttpRequest& request, HttpResponse& response) {
        response.StatusDescription = request.Body;
    });
    HttpClient client(Start(server));

    // The length is given because the text contains a zero byte. Each control byte and the byte 85
    // become one space, so the line break cannot start a header of its own.
    EXPECT_THAT(client.Ask("POST", "/quote", std::string("a\r\nEvil: b\0c\x7F\x85", 14)).Head,
                StartsWith("HTTP/1.1 200 a  Evil: b c  \r\nContent-Length"));
    EXPECT_LT(client.Ask("POST", "/quote", std::string(100'000, 'x')).Head.size(), 1000);
}

TEST(BasicRestServer, SlowClientsHoldNoWorkerAndDoNotDelayStopping) {
    // The patience of an hour rules out that a timeout frees the worker or ends the connections.
    // One client has sent nothing and one only part of its body, yet the only worker is free for a
    // third.
    BasicRestServer server(1, {.Patience = 1h});
    const int port = Start(server);
    HttpClient idle(port);
    HttpClient inBody(port);
    inBody.Send("POST /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nab");

    EXPECT_EQ(HttpClient(port).Ask("POST", "/echo", "served").Body, "served");

    server.Stop();
    EXPECT_EQ(idle.ReceiveRest(), "");
}

TEST(BasicRestServer, AClientThatStallsIsDroppedButASlowHandlerIsAwaited) {
    BasicRestServer server(1, {.Patience = 250ms});
    std::promise<void> dropped;
    server.AddRoute("GET", "/slow", [&](const HttpRequest&, HttpResponse& response) {
        // Holds the only worker until three clients have been dropped, which takes longer than the
        // patience. So dropping needs no worker, and the time a handler takes does not count
        // against its client.
        dropped.get_future().wait();
        // 32 MiB are more than the connection is expected to buffer, so sending stalls while the
        // client does not read.
        response.Body.resize(32 << 20);
    });
    const int port = Start(server);
    HttpClient waiting(port);
    waiting.Send(HttpClient::Request("GET", "/slow"));

    // The clients stall before the first byte, within the head and within the body.
    for (const char* start : {"", "POST /echo HT", "POST /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nab"}) {
        HttpClient client(port);
        client.Send(start);
        EXPECT_EQ(client.ReceiveRest(), "");
    }
    dropped.set_value();

    server.Stop(); // Returns only once it has given up on `waiting`, which does not take its large reply.
    // Only the start is compared, since the reply was cut short.
    EXPECT_THAT(waiting.ReceiveRest().substr(0, 12), "HTTP/1.1 200");
}

TEST(BasicRestServer, RequestsQueueForTheWorkersAndAreAnsweredBeforeItStops) {
    std::counting_semaphore<> entered(0);
    std::promise<void> gate;
    BasicRestServer server(2);
    // The future is shared because several handlers wait for the same gate.
    server.AddRoute("GET", "/wait", [&, opened = gate.get_future().share()](const HttpRequest&, HttpResponse&) {
        entered.release();
        opened.wait();
    });
    const int port = Start(server);
    std::list<HttpClient> clients;
    for (int i = 0; i < 3; ++i) {
        // The interim reply shows that the request has been read.
        clients.emplace_back(port).Ask("GET", "/wait", "", "Expect: 100-continue\r\n");
    }
    // Both workers are now inside the handler, so the third request must be queued.
    entered.acquire();
    entered.acquire();

    // Stop waits for the handlers, which wait for the gate, so it needs a thread of its own.
    const std::jthread stopper([&] { server.Stop(); });
    // Once the port refuses connections, stopping has begun while all three requests are
    // unanswered.
    while (IsListening(port)) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(entered.try_acquire()) << "the third request has no worker yet";
    gate.set_value();

    for (HttpClient& client : clients) {
        EXPECT_THAT(client.ReceiveRest(), StartsWith("HTTP/1.1 200 OK"));
    }
}

TEST(BasicRestServer, SaysWhyItCannotListen) {
    BasicRestServer first(1);
    const int taken = Start(first);

    BasicRestServer second(1);
    EXPECT_THAT([&] { second.Start("localhost", taken); }, ThrowsMessage<std::runtime_error>(HasSubstr("in use")));
    // The highest port is 65535.
    EXPECT_THROW(second.Start("127.0.0.1", 65536), std::runtime_error);
    EXPECT_THROW(second.Start("", 0), std::runtime_error);
    EXPECT_THROW(BasicRestServer(0), Engine::ArgumentError);
}
