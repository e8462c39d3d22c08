/*
 * Checks the chat from its text to its screen: how a conversation is written out, when a player's
 * lines count as unread, and how the bubble on the play screen shows it. The fixture puts the chat
 * manager on a scene with plain widgets and a scripted backend. Tests open a chat, then answer its
 * request or send news of a new line in an order of their choosing. The unread markers live in the
 * preferences, apart from the manager, so they can be set and read without a chat being open.
 */
#include "shell/ChatManager.h"

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "playfield/Data.h"
#include "shell/ChatText.h"
#include "shell/SpeechBubble.h"
#include "support/InterfaceTest.h"
#include "support/ScriptedLobby.h"
#include "widgets/UIWorking.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

using testing::_;
using testing::Return;

namespace {

const Tovaro::Player Amy{.Id = "p-amy", .Name = "amy"};
const Tovaro::Player Bob{.Id = "p-bob", .Name = "bob"};

// A conversation of one line, for tests in which the time does not matter.
Tovaro::ChatSession Saying(const Tovaro::Player& sender, const std::string& text) {
    return {.Messages = {{.Sender = sender, .Timestamp = 0, .Text = text}}};
}

/// The device's clock on UTC, for the times written into the conversation.
class InUtc {
public:
    // Copies the old value, as the pointer from getenv may not outlast the setenv that follows.
    InUtc() : was(std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt) {
        setenv("TZ", "UTC", 1);
        // The C library reads TZ again only when told to, here and after restoring it.
        tzset();
    }
    ~InUtc() {
        if (was) {
            setenv("TZ", was->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty TZ is not the same as
            // none.
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would put the old time zone back a second time, and too early.
    InUtc(const InUtc&) = delete;
    InUtc& operator=(const InUtc&) = delete;

private:
    std::optional<std::string> was;
};

class Chat : public InterfaceTest {
protected:
    // Builds only the widgets the chat manager refers to. The two sprites differ by name alone,
    // which is how a test tells them apart, and the closing frame lets the components start.
    Chat() {
        Engine::SceneObject& root = Engine::Scene::Create("Lobby");
        data = root.AddComponent<Data>();
        working = root.AddComponent<UIWorking>();
        chat = root.AddComponent<ChatManager>();
        chat->Headline = Add("Headline").AddComponent<Engine::Label>();
        chat->TextField = Add("Text").AddComponent<Engine::Label>();
        chat->MessageInput = Add("Input").AddComponent<Engine::InputField>();
        chat->Button = Add("Send").AddComponent<Engine::Button>();
        screen = Add("Chat").AddComponent<UIScreen>();
        chat->ChatScreen = screen;
        chat->SpeechBubblePlayscreen = Add("Bubble").AddComponent<Engine::Picture>();
        chat->SpeechBubbleRead.Name = "read";
        chat->SpeechBubbleUnread.Name = "unread";
        Frame();
    }

    // The widgets sit on the canvas, not under the lobby object that holds the manager.
    Engine::SceneObject& Add(const char* name) { return AddRect(canvas->Object(), name, {100, 40}).Object(); }

    ScriptedLobby lobby;
    Engine::Ref<Data> data;
    Engine::Ref<UIWorking> working;
    Engine::Ref<ChatManager> chat;
    Engine::Ref<UIScreen> screen;
};

} // namespace

TEST(ChatText, ListsMessagesByTimeWithTheSenderInBoldAndEveryTextAsWritten) {
    const InUtc utc;
    // Subtracting the remainder of a day, 80,000 s, goes back to midnight UTC, and 50,700 s are
    // then added for 14:05.
    const int at1405 = 1'700'000'000 - 1'700'000'000 % 86'400 + 14 * 3600 + 5 * 60;
    // The lines are out of order on purpose. Two share the same minute and second and must keep
    // their order, and one has neither a sender's name nor a text.
    const Tovaro::ChatSession session{
        .Messages = {
            {.Sender = Amy, .Timestamp = at1405 + 60, .Text = "second"},
            {.Sender = {.Id = "p-x", .Name = "<b>x</b>"}, .Timestamp = at1405, .Text = "a <color=red>&lt; b"},
            {.Sender = Bob, .Timestamp = at1405 + 60, .Text = "third"},
            {.Sender = {}, .Timestamp = at1405 - 3600, .Text = ""},
        }};
    // Names and texts have & and < replaced, so they cannot open a tag, while > stays as it is. A
    // text that already reads &lt; becomes &amp;lt; and is shown as it was typed.
    EXPECT_EQ(ChatText::Build(session), "<b></b> (13:05): \n"
                                        "<b>&lt;b>x&lt;/b></b> (14:05): a &lt;color=red>&amp;lt; b\n"
                                        "<b>amy</b> (14:06): second\n"
                                        "<b>bob</b> (14:06): third\n");
    EXPECT_EQ(ChatText::Build({}), "");
}

TEST_F(Chat, OneOpeningReadsThePartnerAndOnlyTheirLinesWhileTheChatIsAwayMarkThemUnread) {
    EXPECT_FALSE(ChatManager::IsPlayerUnread(Amy)) << "a missing marker reads as read";
    ChatManager::MarkPlayerAsUnread(Amy);
    // The marker is kept under "unread_" followed by the player's id.
    EXPECT_EQ(Engine::Preferences::GetInt("unread_p-amy"), 1);

    // The conversation comes after the chat has opened, with news of Amy's newest line, as the game server's
    // backend sends it.
    const Engine::Promise<Tovaro::ChatSession> history;
    // The first request stays open until the test resolves it, and later ones are answered at
    // once.
    EXPECT_CALL(*lobby.Backend, GetChatMessages(_, Amy))
        .WillOnce(Return(history))
        .WillRepeatedly(Return(Engine::Promise<Tovaro::ChatSession>::Resolved(Saying(Amy, "there?"))));
    // The screen has to be visible for her lines to count as read; showing the partner's chat is
    // not enough, as the end of the test checks.
    screen->Show();
    chat->ShowChatScreen(Amy);
    EXPECT_EQ(chat->Headline->Text, "Chat: amy");
    // News of her line arrives while the conversation is still on its way, and must not leave her
    // marked once it is there.
    lobby.Backend->SendOnChatSessionUpdate(Amy);
    history.Resolve(Saying(Amy, "hi"));
    EXPECT_FALSE(ChatManager::IsPlayerUnread("p-amy"));

    // While the chat shows Amy, her lines are read as they come; the player's own never mark anyone.
    lobby.Backend->SendOnChatSessionUpdate(Amy);
    EXPECT_THAT(chat->TextField->Text, testing::HasSubstr("there?"));
    EXPECT_FALSE(ChatManager::IsPlayerUnread(Amy));
    const Tovaro::Player me = ScriptedLobby::Mira.Me.Player;
    // The news names the player as the sender, which must not leave a marker under their own id.
    lobby.Backend->SendOnChatSessionUpdate(me);
    EXPECT_FALSE(ChatManager::IsPlayerUnread(me));

    // Bob's line, and Amy's once her chat has gone, wait to be read.
    lobby.Backend->SendOnChatSessionUpdate(Bob);
    EXPECT_TRUE(ChatManager::IsPlayerUnread(Bob));
    // Amy is still the partner, but with the screen hidden her next line counts as unread.
    screen->Hide();
    lobby.Backend->SendOnChatSessionUpdate(Amy);
    EXPECT_TRUE(ChatManager::IsPlayerUnread(Amy));
}

TEST_F(Chat, AConversationThatComesAfterThePartnerChangedIsDropped) {
    const Engine::Promise<Tovaro::ChatSession> amys;
    const Engine::Promise<Tovaro::ChatSession> bobs;
    EXPECT_CALL(*lobby.Backend, GetChatMessages(_, Amy)).WillOnce(Return(amys));
    EXPECT_CALL(*lobby.Backend, GetChatMessages(_, Bob)).WillOnce(Return(bobs));
    chat->ShowChatScreen(Amy);
    chat->ShowChatScreen(Bob);
    // The answer to the first request comes while Bob's chat is open, so its text must not appear.
    amys.Resolve(Saying(Amy, "for amy's chat"));
    EXPECT_EQ(chat->TextField->Text, "");
    bobs.Resolve(Saying(Bob, "for bob's chat"));
    EXPECT_THAT(chat->TextField->Text, testing::HasSubstr("for bob's chat"));
    EXPECT_EQ(chat->Headline->Text, "Chat: bob");
    // The dropped conversation has to end its wait too, or the busy sign would stay on.
    EXPECT_FALSE(working->IsWorking());
}

TEST_F(Chat, ALineThatFailsToGoStaysTypedAndOneThatGoesIsShown) {
    ON_CALL(*lobby.Backend, GetChatMessages(_, Amy))
        .WillByDefault(Return(Engine::Promise<Tovaro::ChatSession>::Resolved({})));
    chat->ShowChatScreen(Amy);
    Frame();
    // With nothing typed the button is off. Its state follows the text with the next frame, hence
    // the frames before both checks.
    EXPECT_FALSE(chat->Button->Interactable);

    chat->MessageInput->SetText("<b>gg</b>");
    Frame();
    EXPECT_TRUE(chat->Button->Interactable);
    // The line goes out as typed, tags included; only the display escapes it.
    EXPECT_CALL(*lobby.Backend, SendChatMessage(_, Amy, "<b>gg</b>", ""))
        .WillOnce(Return(Engine::Promise<>::Rejected(std::runtime_error("offline"))))
        .WillOnce(Return(Engine::Promise<>::Resolved()));
    chat->SendChatMessage();
    EXPECT_EQ(chat->MessageInput->Text(), "<b>gg</b>");
    EXPECT_THAT(log.Take(Engine::LogType::Exception), testing::ElementsAre(testing::HasSubstr("offline")));
    // The attempt is tracked even though the backend refused it.
    EXPECT_EQ(lobby.Tracked.Take(), "chat_message_sent/");

    // After a line has gone, the conversation is fetched again, and that answer is what the text
    // shows.
    EXPECT_CALL(*lobby.Backend, GetChatMessages(_, Amy))
        .WillOnce(Return(Engine::Promise<Tovaro::ChatSession>::Resolved(Saying(Bob, "<b>gg</b>"))));
    chat->SendChatMessage();
    EXPECT_EQ(chat->MessageInput->Text(), "");
    EXPECT_THAT(chat->TextField->Text, testing::HasSubstr(": &lt;b>gg&lt;/b>\n"));
}

TEST_F(Chat, ThePlayScreensBubbleShowsOnlyWithAnOpponentAndPulsesWhileUnread) {
    // Neither call below may ask for a conversation, because there is no opponent to chat with:
    // first there is no match, then one whose opponent has an id but no name.
    EXPECT_CALL(*lobby.Backend, GetChatMessages).Times(0);
    chat->ShowChatScreenFromPlayscreen();
    data->TovaroRunningGame = Tovaro::RunningGame{.Id = "m1", .Opponent = Tovaro::Player{.Id = "p-amy"}};
    chat->ShowChatScreenFromPlayscreen();
    Frame();
    EXPECT_FALSE(chat->SpeechBubblePlayscreen->Object().IsActive());
    EXPECT_FALSE(chat->otherPlayer);

    // With a name the same opponent counts, and the next frame shows the bubble.
    data->TovaroRunningGame->Opponent = Amy;
    Frame();
    EXPECT_TRUE(chat->SpeechBubblePlayscreen->Object().IsActive());
    EXPECT_EQ(chat->SpeechBubblePlayscreen->Sprite.Name, "read");
    EXPECT_EQ(chat->SpeechBubblePlayscreen->Color, Engine::Colors::White);

    ChatManager::MarkPlayerAsUnread(Amy);
    Frame();
    EXPECT_EQ(chat->SpeechBubblePlayscreen->Sprite.Name, "unread");
    // The tint depends on the time alone, so the expected colour comes from the clock the bubble
    // uses.
    EXPECT_EQ(chat->SpeechBubblePlayscreen->Color, SpeechBubble::UnreadTint(Engine::Time::Now()));
}

TEST(SpeechBubble, AnUnreadOneGoesFromWhiteToThreeQuartersGreyAndBackEverySecondInQuarterSecondSteps) {
    // The shade changes only at whole quarters of a second, so 0.49 still has the value of 0.25.
    // The pattern 1, 0.875, 0.75, 0.875 repeats each second: 7.5 is half a second into its round
    // and gives 0.75.
    for (const auto& [seconds, shade] : {std::pair{0.0, 1.0f},
                                         {0.24, 1.0f},
                                         {0.25, 0.875f},
                                         {0.49, 0.875f},
                                         {0.5, 0.75f},
                                         {0.75, 0.875f},
                                         {0.99, 0.875f},
                                         {1.0, 1.0f},
                                         {7.5, 0.75f}}) {
        const Engine::Color tint = SpeechBubble::UnreadTint(seconds);
        EXPECT_NEAR(tint.R, shade, 1e-4) << seconds;
        // Equal parts of red, green and blue keep the tint grey, and it never turns transparent.
        EXPECT_EQ(tint.R, tint.G);
        EXPECT_EQ(tint.R, tint.B);
        EXPECT_EQ(tint.A, 1);
    }
}
