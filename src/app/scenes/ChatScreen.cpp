/*
 * Fills a framed screen with a scrolling conversation above a compose row, and gives the
 * ChatManager the controls it works with. Buttons reach the manager through Calling, while UIChat
 * and UIChatEmptyState share the same text label and input field with it. The conversation is one
 * long label, not a row for each message.
 */
#include "app/scenes/ChatScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "shell/screens/OnActivateRefreshChat.h"
#include "shell/screens/UIChat.h"
#include "shell/screens/UIChatEmptyState.h"
#include "widgets/ActivateInputField.h"

namespace {

using Engine::SceneObject;
namespace Spacing = Theme::Spacing;

// Binds a button to a method of the manager without arguments. It returns the button, so that a
// call can wrap the making of a button and still keep the result, as with "send" below.
Engine::Button& Calling(Engine::Button& button, ChatManager& chat, void (ChatManager::*action)()) {
    // The handle is tested at each press, so a press after the manager is gone does nothing.
    button.Bind([chat = Engine::Ref(&chat), action] {
        if (chat) {
            (chat.Get()->*action)();
        }
    });
    return button;
}

} // namespace

ChatScreen ChatScreen::Build(SceneObject& parent, ChatManager& chat) {
    const FramedScreen frame = FramedScreen::Build(parent, "Chat", "Chat");
    // FramedScreen made this header and its heading. Both lookups are used unchecked, so the names
    // "Header" and "Label" must stay in step with it.
    SceneObject& header = *frame.Screen->FindChild("Header");
    Engine::Label& headline = *header.FindChild("Label")->GetComponent<Engine::Label>();
    headline.Wrap = false;
    chat.Headline = headline;
    Calling(Theme::IconButton(header, "icon-add-friend"), chat, &ChatManager::AddFriendFromChat);
    Calling(Theme::IconButton(header, "icon-block"), chat, &ChatManager::BlockFriendFromChat);

    SceneObject& body = *frame.Body;
    // The bottom inset is the compose row's height plus a Medium gap, so the two never overlap.
    SceneObject& conversation =
        Layout::Fill(body, "Conversation", {.Bottom = Theme::TouchTarget + Spacing::Medium}).Object();
    conversation.AddComponent<OnActivateRefreshChat>();
    Engine::ScrollRect& scroll = Theme::ScrollList(conversation);
    Engine::Label& text = Theme::Body(scroll.Content->Object(), "");
    text.Object().Name = "Text";
    text.Vertical = Engine::TextAlign::Start;
    text.LineSpacing = 1.25f;
    chat.TextField = text;
    scroll.FollowsEnd = true;
    chat.Conversation = scroll;

    Engine::Label& empty = Theme::Quiet(conversation, "No messages yet.");
    empty.Horizontal = Engine::TextAlign::Center;
    auto& emptyPlace = *empty.Object().GetComponent<Engine::RectTransform>();
    // Hangs the placeholder from the middle of the top edge; the negative y below moves it down
    // from there.
    emptyPlace.AnchorMin = emptyPlace.AnchorMax = emptyPlace.Pivot = {0.5f, 1};
    emptyPlace.AnchoredPosition.y = -Spacing::Large;
    auto& emptyState = conversation.AddComponent<UIChatEmptyState>();
    emptyState.Chat = text;
    emptyState.Placeholder = empty.Object();

    SceneObject& compose = Layout::Place(body, "Compose", {0.5f, 0}, {}, {0, Theme::TouchTarget}).Object();
    auto& across = *compose.GetComponent<Engine::RectTransform>();
    // The row was placed with no width of its own. Anchors from 0 to 1 make it as wide as the
    // body.
    across.AnchorMin.x = 0;
    across.AnchorMax.x = 1;
    Layout::Row(compose, Spacing::Small);
    Engine::InputField& input = Theme::Field(compose, "Message");
    Layout::Share(input.Object());
    Engine::Button& send = Calling(Theme::IconButton(compose, "icon-send"), chat, &ChatManager::SendChatMessage);
    chat.MessageInput = input;
    frame.Screen->AddComponent<ActivateInputField>().inputField = input;
    chat.Button = send;

    auto& controls = frame.Screen->AddComponent<UIChat>();
    controls.Send = send;
    controls.Message = input;
    controls.Chat = text;

    chat.SpeechBubbleRead = Theme::ArtSprite("speech-bubble-read");
    chat.SpeechBubbleUnread = Theme::ArtSprite("speech-bubble-unread");
    ChatScreen screen;
    screen.Screen = frame.Screen->AddComponent<UIScreen>();
    chat.ChatScreen = screen.Screen;
    return screen;
}
