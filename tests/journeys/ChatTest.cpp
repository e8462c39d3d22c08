#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "journeys/TwoPlayers.h"
#include "shell/ChatManager.h"
#include "support/OtherPlayer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Ada and Bob, who become friends and chat.
class Chat : public TwoPlayers {
protected:
    void OpenChat() {
        Tap("icon-chat");
        ASSERT_TRUE(WaitForScreen("Chat"));
        ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    }

    /// Return, pressed and let go.
    void PressReturn() {
        Engine::Input::Inject(Engine::KeyDown{Engine::Key::Return});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{Engine::Key::Return});
    }

    void Type(const std::string& text) {
        Engine::Input::Inject(Engine::TextTyped{text});
        Frame();
    }

    /// The mouse wheel over the conversation, `lines` up.
    void Wheel(float lines) {
        Engine::SceneObject& view = ConversationView().Object();
        Engine::Canvas& canvas = *view.GetComponentInParent<Engine::Canvas>();
        const Engine::Rect area = view.GetComponent<Engine::RectTransform>()->LocalRect();
        Engine::Input::Inject(
            Engine::MouseMove{Engine::Vec2(canvas.ToPixels(view) * glm::vec3(area.Min + area.Size / 2.0f, 1))});
        Engine::Input::Inject(Engine::MouseWheel{{0, lines}});
        Frame();
    }

    static std::string Typed() { return ChatManager::Instance()->MessageInput->Text(); }

    /// The conversation's text as the server keeps it, oldest first.
    std::vector<std::string> Kept() {
        std::vector<std::string> texts;
        for (const Tovaro::ChatMessage& message : Await(bobs->GetChatMessages(bob, ada)).Messages) {
            texts.push_back(message.Text);
        }
        return texts;
    }

    static Engine::ScrollRect& ConversationView() {
        return *ChatManager::Instance()->TextField->Object().GetComponentInParent<Engine::ScrollRect>();
    }

    /// Lowest and highest row of an object's rectangle on the screen, in pixels from the bottom.
    static std::pair<float, float> RowsOf(Engine::SceneObject& object) {
        Engine::Canvas& canvas = *object.GetComponentInParent<Engine::Canvas>();
        const Engine::Rect area = object.GetComponent<Engine::RectTransform>()->LocalRect();
        const glm::mat3 toPixels = canvas.ToPixels(object);
        const float low = (toPixels * glm::vec3(area.Min, 1)).y;
        const float high = (toPixels * glm::vec3(area.Min + area.Size, 1)).y;
        return std::minmax(low, high);
    }

    /// Whether the last line of the conversation stands inside its view, where the player can read it.
    static bool ShowsNewestLine() {
        Engine::SceneObject& text = ChatManager::Instance()->TextField->Object();
        Engine::SceneObject& view = ConversationView().Object();
        text.GetComponentInParent<Engine::Canvas>()->Layout();
        const auto [textBottom, textTop] = RowsOf(text);
        const auto [viewBottom, viewTop] = RowsOf(view);
        return textBottom >= viewBottom - 1 && textBottom < viewTop;
    }
};

} // namespace

TEST_F(Chat, FollowsTheNewestLineUnlessThePlayerScrolledUpToRead) {
    BecomeFriends();
    // More than the view can show.
    for (int line = 1; line <= 30; ++line) {
        Await(bobs->SendChatMessage(bob, ada, "line " + std::to_string(line), ""));
    }
    OpenChat();
    ASSERT_TRUE(WaitForText("line 30"));
    EXPECT_TRUE(WaitUntil(ShowsNewestLine)) << "on opening";
    Snap("opened");

    Fill("Message", "my answer");
    Tap("icon-send");
    ASSERT_TRUE(WaitForText("): my answer"));
    EXPECT_TRUE(WaitUntil(ShowsNewestLine)) << "after sending";

    Await(bobs->SendChatMessage(bob, ada, "line 31 🎉👍😀", ""));
    ASSERT_TRUE(WaitForText("line 31 🎉👍😀"));
    EXPECT_TRUE(WaitUntil(ShowsNewestLine)) << "after receiving";
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    Snap("followed");

    // The player scrolls up to read; what comes meanwhile leaves the view where they put it.
    Engine::ScrollRect& view = ConversationView();
    Wheel(3);
    Settle();
    const float readingAt = view.Offset().y;
    ASSERT_FALSE(ShowsNewestLine());
    Await(bobs->SendChatMessage(bob, ada, "line 32", ""));
    ASSERT_TRUE(WaitForText("line 32"));
    Settle();
    EXPECT_EQ(view.Offset().y, readingAt);
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    EXPECT_FALSE(ShowsNewestLine());
    Snap("reading-back");

    // Back at the end, it follows again.
    Wheel(-100);
    Await(bobs->SendChatMessage(bob, ada, "line 33", ""));
    ASSERT_TRUE(WaitForText("line 33"));
    EXPECT_TRUE(WaitUntil(ShowsNewestLine));
}

TEST_F(Chat, LinesTypedOneAfterTheOtherLeaveOneByOneAndAFailedOneComesBack) {
    BecomeFriends();
    OpenChat();

    // The next line is typed at once, before the server has answered the first.
    Fill("Message", "quick 11");
    PressReturn();
    EXPECT_EQ(Typed(), "") << "emptied as the line leaves";
    Type("quick 12");
    PressReturn();
    ASSERT_TRUE(WaitForText("): quick 12"));
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    EXPECT_EQ(Typed(), "");
    EXPECT_THAT(Kept(), ElementsAre("quick 11", "quick 12")) << "two lines, in the order written, none twice";
    Snap("sent-at-once");

    // The server goes away: a line that cannot be sent comes back into the empty field, once.
    servers.StopServer(SIGKILL);
    Type("lost line");
    PressReturn();
    EXPECT_EQ(Typed(), "");
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    EXPECT_EQ(Typed(), "lost line");
    Snap("put-back");

    // What the player typed meanwhile stays as typed; the line that failed is named instead. The server is back but
    // does not answer, so that the player types on before the send fails.
    servers.RestartServer(0);
    servers.PauseServer();
    Type(" again");
    PressReturn();
    Type("next");
    Linger(0.2);
    servers.StopServer(SIGKILL);
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); }));
    EXPECT_EQ(Typed(), "next");
    EXPECT_TRUE(WaitUntil([] { return Shows("Not sent: lost line again"); }));
    Snap("not-sent");
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(Chat, AChannelTheServerRefusesIsNotAskedForAgainAfterARestart) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "restarts the game server";
    }
    BecomeFriends();
    Await(bobs->BlockFriend(bob, Ada));
    log.Take(Engine::LogType::Log);

    servers.RestartServer(SIGKILL);
    std::vector<std::string> lines;
    const auto takeLines = [&] {
        for (std::string& line : log.Take(Engine::LogType::Log)) {
            lines.push_back(std::move(line));
        }
    };
    ASSERT_TRUE(WaitUntil([&] {
        takeLines();
        return std::ranges::count(lines, "Connected") > 0;
    })) << "the connection is made again";
    Linger(3);
    takeLines();
    const std::string askedForBob = "listen to user " + bob.Me.PlayerId();
    EXPECT_EQ(std::ranges::count(lines, askedForBob), 1) << "refused once, then left alone";
    // The restart itself may be told as an error of the old connection, before the new one is made.
    const auto connected = std::ranges::find(lines, "Connected");
    EXPECT_THAT(std::vector(connected, lines.end()), testing::Contains(HasSubstr("socket error:")).Times(1));
}
