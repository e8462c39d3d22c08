/*
 * Sends real HTTP requests to a scripted listener on this machine and checks both what arrives
 * there and what comes back. Exchange ties the two together: it sends, then runs frames until the
 * promise is answered, since answers are delivered in a frame. A test therefore scripts its reply
 * before it calls Exchange. The last tests need no exchange: one expects a bad header to be
 * refused at once, the other covers percent-escaping.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Errors.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"

#include <gmock/gmock.h>

#include <functional>

using Engine::WebRequest;
using Engine::WebResponse;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

class WebRequestTest : public EngineTest {
protected:
    /// Sends the request and runs frames until it is answered.
    WebResponse Exchange(WebRequest request) {
        std::optional<WebResponse> response;
        Engine::Web::Send(std::move(request)).Done([&](const WebResponse& answer) { response = answer; });
        EXPECT_TRUE(FramesUntil([&] { return response.has_value(); }));
        // If no answer came in time, the default response lets the caller's own checks run and
        // fail, instead of reading an empty optional.
        return response.value_or(WebResponse{});
    }

    ScriptedListener listener;
};

} // namespace

TEST_F(WebRequestTest, TheAnswerComesBackWhole) {
    listener.ReplyBytes("HTTP/1.1 404 Not Quite Found\r\nX-One: 1\r\nx-two:  two words \r\nX-One: again\r\n"
                        "Content-Length: 4\r\nConnection: close\r\n\r\nbody");
    const WebResponse response = Exchange({.Url = listener.Url() + "/path?q=1"});

    EXPECT_EQ(response.Status, 404);
    EXPECT_EQ(response.StatusMessage, "Not Quite Found");
    // An error status is still a complete answer, so it counts as an HTTP error and not as a
    // network error.
    EXPECT_TRUE(response.IsHttpError());
    EXPECT_FALSE(response.IsNetworkError());
    // Headers keep their order, their spelling and their repeats; the spaces around a value are
    // dropped.
    EXPECT_THAT(response.Headers, ElementsAre(Pair("X-One", "1"), Pair("x-two", "two words"), Pair("X-One", "again"),
                                              Pair("Content-Length", "4"), Pair("Connection", "close")));
    EXPECT_EQ(response.Header("X-TWO"), "two words");
    // Lookup ignores case and gives the first of several equal names. A missing header reads as
    // empty text.
    EXPECT_EQ(response.Header("x-one"), "1");
    EXPECT_EQ(response.Header("X-Three"), "");
    EXPECT_EQ(response.Body, "body");
    EXPECT_EQ(listener.Requests().at(0).Line, "GET /path?q=1 HTTP/1.1");
}

TEST_F(WebRequestTest, TheRequestGoesOutAsGiven) {
    struct Case {
        WebRequest Request;
        const char* Line;
        const char* ContentType;
    };
    const Case cases[] = {
        {{.Method = "PUT", .Headers = {{"Content-Type", "application/json"}}, .Body = "{\"a\":1}"},
         "PUT /resource HTTP/1.1",
         "application/json"},
        {{.Method = "POST", .Body = "raw"}, "POST /resource HTTP/1.1", ""},
        {{.Method = "POST"}, "POST /resource HTTP/1.1", ""},
        {{.Method = "DELETE"}, "DELETE /resource HTTP/1.1", ""},
        {{.Method = "GET"}, "GET /resource HTTP/1.1", ""},
    };
    // Each case is copied because the address and two more headers are filled in for the exchange.
    for (Case sent : cases) {
        listener.Reply(204, "No Content");
        sent.Request.Url = listener.Url() + "/resource";
        sent.Request.Headers.insert(sent.Request.Headers.begin(), {{"X-Second", "2"}, {"X-First", ""}});
        EXPECT_EQ(Exchange(sent.Request).Status, 204);

        const ScriptedListener::Request received = listener.Requests().back();
        EXPECT_EQ(received.Line, sent.Line);
        std::vector<std::string> names;
        for (const auto& [name, value] : received.Headers) {
            names.push_back(name);
        }
        EXPECT_THAT(names, testing::IsSupersetOf({"X-Second", "X-First"}));
        // The headers must go out in the order given. X-First has an empty value and has to be
        // sent all the same.
        EXPECT_LT(std::ranges::find(names, "X-Second"), std::ranges::find(names, "X-First")) << sent.Line;
        EXPECT_TRUE(received.HasHeader("X-First"));
        // No content type is made up for a body: the POST of "raw" must arrive without one, which
        // reads as "" here.
        EXPECT_EQ(received.Header("Content-Type"), sent.ContentType) << sent.Line;
        EXPECT_FALSE(received.HasHeader("Expect"));
        EXPECT_EQ(received.Body, sent.Request.Body);
        // A POST states its length even when the body is empty. The other methods state one when
        // they have a body.
        EXPECT_EQ(received.HasHeader("Content-Length"), sent.Request.Method == "POST" || !sent.Request.Body.empty());
    }
}

TEST_F(WebRequestTest, NoAnswerIsANetworkError) {
    // The listener is gone when the lambda returns, so its port refuses connections.
    const std::string refused = [] {
        const ScriptedListener gone;
        return gone.Url();
    }();
    struct Case {
        const char* Name;
        std::function<void(ScriptedListener&)> Script;
        std::string Url;
        const char* Reason;
    };
    // An empty address means the listener's own. The listener hangs up when its script does
    // nothing, and the "cut short" script promises nine bytes but sends three.
    const Case cases[] = {
        {"refused", {}, refused, "connect"},
        {"hung up", [](ScriptedListener&) {}, "", "Empty reply"},
        {"cut short", [](ScriptedListener& l) { l.ReplyBytes("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"); }, "",
         "transfer closed"},
        {"silent", [](ScriptedListener& l) { l.Stall(); }, "", "timed out"},
    };
    for (const Case& each : cases) {
        if (each.Script) {
            each.Script(listener);
        }
        // The short overall timeout ends the silent case; the connect timeout is far longer, so it
        // is not the one that runs out.
        const WebResponse response =
            Exchange({.Url = each.Url.empty() ? listener.Url() : each.Url, .ConnectTimeout = 5, .Timeout = 0.3});
        EXPECT_TRUE(response.IsNetworkError()) << each.Name;
        EXPECT_FALSE(response.IsHttpError()) << each.Name;
        // The reply that was cut short had already given status 200, but nothing of a partial
        // answer is passed on: status, headers and body all stay empty.
        EXPECT_EQ(response.Status, 0) << each.Name;
        EXPECT_THAT(response.StatusMessage, HasSubstr(each.Reason)) << each.Name;
        EXPECT_THAT(response.Headers, testing::IsEmpty()) << each.Name;
        EXPECT_EQ(response.Body, "") << each.Name;
    }
}

TEST_F(WebRequestTest, TheAnswerArrivesOnTheMainThreadInAFrame) {
    listener.Reply(200, "OK", "hello");
    std::optional<std::int64_t> frameOfAnswer;
    bool isOnMainThread = false;
    Frame();
    const std::int64_t frameOfSending = Engine::Time::Frame();
    const Engine::Promise<WebResponse> sent = Engine::Web::Send({.Url = listener.Url()});
    // Send returns before there is an answer. No frame runs between here and Done, so the handler
    // is in place in time.
    EXPECT_TRUE(sent.IsPending());

    sent.Done([&](const WebResponse& response) {
        EXPECT_EQ(response.Body, "hello");
        frameOfAnswer = Engine::Time::Frame();
        isOnMainThread = Engine::MainLoop::IsMainThread();
    });
    EXPECT_TRUE(FramesUntil([&] { return frameOfAnswer.has_value(); }));
    // An empty optional compares less than any number, so a missing answer fails here without
    // being read.
    EXPECT_GT(frameOfAnswer, frameOfSending);
    EXPECT_TRUE(isOnMainThread);
}

TEST_F(WebRequestTest, AHeaderThatWouldBreakTheRequestIsRefused) {
    // A line break in a value would start a second header, and a name that is empty or holds a
    // space or colon could not be read back as one. The error comes from Send itself, not through
    // the promise.
    for (const auto& [name, value] : Engine::WebHeaders{{"X-A", "1\r\nX-B: 2"}, {"X A", "1"}, {"", "1"}, {"X:", "1"}}) {
        EXPECT_THROW(Engine::Web::Send({.Url = listener.Url(), .Headers = {{name, value}}}), Engine::ArgumentError)
            << name;
    }
}

TEST(WebEscape, LeavesOnlyTheUnreservedBytes) {
    EXPECT_EQ(Engine::Web::Escape("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(Engine::Web::Escape("a b/c?d=e&f+g%h"), "a%20b%2fc%3fd%3de%26f%2bg%25h");
    // Escaping works on bytes, so the two bytes of é become two escapes, and a small value is
    // padded to two digits.
    EXPECT_EQ(Engine::Web::Escape("\xC3\xA9\x01"), "%c3%a9%01");
    // A space becomes a plus sign in a query value, so a real plus has to be escaped to stay
    // distinct.
    EXPECT_EQ(Engine::Web::EscapeQueryValue("ann marie+1"), "ann+marie%2b1");
}
