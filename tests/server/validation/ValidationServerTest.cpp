/*
 * Checks how work that arrives on other threads reaches the main thread. The scheduler collects
 * actions and runs them in the next frame, and the server uses the main thread for its commands
 * while its clients wait for the reply. Tests therefore have to run frames, or destroy the server,
 * before a reply can come.
 */
#include "server/validation/ValidationServer.h"

#include "engine/core/MainLoop.h"
#include "server/validation/Scheduler.h"
#include "support/EngineTest.h"
#include "support/HttpClient.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <list>
#include <optional>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using Tovaro::JsonRequest;
using Tovaro::JsonResult;
using Tovaro::Scheduler;

using SchedulerTest = EngineTest;
using ValidationServerTest = EngineTest;

TEST_F(SchedulerTest, ActionsRunInOrderInTheNextFrameWhateverFails) {
    // A second Setup adds nothing while the component lives, but once it has been destroyed Setup
    // makes a new one.
    Scheduler::Setup();
    Scheduler::Setup();
    EXPECT_EQ(Engine::Scene::ActiveComponents().size(), 1);
    Engine::DestroyNow(Engine::Scene::Find<Scheduler>()->Object());
    Scheduler::Setup();

    std::string order;
    // Joining at once means that both actions are queued before the first frame, and the check
    // that follows shows that neither ran on the other thread.
    std::jthread([&] {
        Scheduler::OnMainThread([&] {
            order += "a";
            // Queued while a frame's actions are running, so it waits for the following frame.
            Scheduler::OnMainThread([&] { order += "c"; });
            // An action that throws is logged and does not keep the next one from running.
            throw std::runtime_error("broken");
        });
        Scheduler::OnMainThread([&] { order += "b"; });
    }).join();

    EXPECT_EQ(order, "");
    Frame();
    EXPECT_EQ(order, "ab");
    EXPECT_THAT(log.Take(Engine::LogType::Exception), ElementsAre("broken"));
    Frame();
    EXPECT_EQ(order, "abc");
}

TEST_F(ValidationServerTest, CommandsThatStillWaitAtTheEndRunOnTheMainThread) {
    const auto process = [](const JsonRequest& request, const Tovaro::Game& game) {
        EXPECT_TRUE(Engine::MainLoop::IsMainThread());
        return JsonResult{.message = request.cmd + " of " + game.Id};
    };
    std::optional<ValidationServer> server(std::in_place);
    // Port 0 lets the system choose a free one, which Start returns.
    const int port = server->Start("127.0.0.1", 0, process, {.Id = "vorn"}, 1);

    // No frame runs, so one request waits for the main thread and two for the worker. The interim replies show that
    // they have arrived.
    std::list<HttpClient> clients;
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(port).Ask("POST", "/exec", R"({"cmd":"last"})", "Expect: 100-continue\r\n");
    }
    // Destroying the server happens on the main thread, which has to run the waiting commands
    // itself because no frame will.
    server.reset();

    for (HttpClient& client : clients) {
        EXPECT_THAT(client.Receive().Body, HasSubstr(R"("message":"last of vorn")"));
    }
}

TEST_F(ValidationServerTest, TheLogLineOfARequestKeepsAFewKilobytesOfItsBodyAndSaysHowMuchWasCut) {
    const auto process = [](const JsonRequest& request, const Tovaro::Game&) {
        return JsonResult{.message = std::to_string(request.cmd.size())};
    };
    ValidationServer server;
    const int port = server.Start("127.0.0.1", 0, process, {.Id = "vorn"}, 1);
    const auto post = [&](const std::string& body) {
        // The request waits on a thread of its own while this one runs frames. Blocking here would
        // leave the command without a main thread to run on.
        std::future<HttpReply> reply =
            std::async(std::launch::async, [&] { return HttpClient(port).Ask("POST", "/exec", body); });
        while (reply.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            Frame();
        }
        return reply.get();
    };

    // A two-byte character straddles the cut, which keeps it whole or leaves it out, never half of it.
    const std::string large = R"({"cmd":")" + std::string(4087, 'x') + "\u00e9" + std::string(1000000, 'y') + R"("})";
    // 4087 + 2 + 1,000,000 bytes make 1,004,089.
    EXPECT_THAT(post(large).Body, HasSubstr(R"("message":"1004089")")) << "the command gets the whole body";
    const std::vector<std::string> lines = log.Take(Engine::LogType::Log);
    ASSERT_THAT(lines, ElementsAre(HasSubstr("POSTEXEC /exec")));
    // The opening of the JSON takes 8 bytes, and with 4087 more the line holds 4095. The two-byte
    // character would end at byte 4097, so it is left out. Cut are its 2 bytes, the million and
    // the closing 2.
    EXPECT_EQ(lines[0].size(), std::string_view("POSTEXEC /exec ").size() + 4095 +
                                   std::string_view("... (1000004 more bytes cut)").size());
    EXPECT_TRUE(lines[0].ends_with("xxx... (1000004 more bytes cut)")) << lines[0].substr(4000);

    post(R"({"cmd":"status"})");
    EXPECT_THAT(log.Take(Engine::LogType::Log), ElementsAre(R"(POSTEXEC /exec {"cmd":"status"})"));
}
