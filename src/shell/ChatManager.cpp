/*
 * Runs the chat screen and the unread markers. Opening a chat sets the partner, on whom loading,
 * sending and the headline depend. Written lines go through a queue, and each accepted one reloads
 * the conversation if its partner is still the current one. News from the backend refreshes an
 * open chat and sets or clears the sender's marker, which the play screen's bubble reads on every
 * update.
 */
#include "shell/ChatManager.h"

#include "backend/TApi.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/graphics/TextLayout.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "shell/ChatText.h"
#include "shell/FriendsManager.h"
#include "shell/SpeechBubble.h"
#include "shell/TrackLobby.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

namespace {

constexpr std::string_view UnreadPrefix = "unread_";

void StackScreen(std::string_view name) {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->StackScreen(UIScreenManager::FindScreenByName(name));
    }
}

/// The opponent of the match open on the play screen, once someone with a name has joined it.
std::optional<Tovaro::Player> OpenMatchOpponent() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->TovaroRunningGame || !data->TovaroRunningGame->Opponent) {
        return std::nullopt;
    }
    const Tovaro::Player& opponent = *data->TovaroRunningGame->Opponent;
    if (!opponent.Name || opponent.Name->empty()) {
        return std::nullopt;
    }
    return opponent;
}

// False without a session, so news arriving then is treated as somebody else's.
bool IsMe(const Tovaro::Player& player) {
    return TApi::Session && player.Id == TApi::Session->Me.PlayerId();
}

// Stores 1 for unread and 0 for read; a player without an id gets no marker. The marker is set
// before the guarded save.
void SetMarker(const Tovaro::Player& player, int value) {
    if (player.HasId()) {
        Engine::Preferences::SetInt(std::string(UnreadPrefix) + *player.Id, value);
        Engine::Log::Guard([] { Engine::Preferences::Save(); });
    }
}

} // namespace

void ChatManager::Start() {
    // The callback may outlive this component, hence the check of `self` before anything is
    // touched.
    chatUpdates = TApi::OnChatSessionUpdate.Connect([self = Engine::Ref(this)](const Tovaro::Player& player) {
        if (!self) {
            return;
        }
        const bool isShown = self->ChatScreen && self->ChatScreen->Object().IsActiveInHierarchy();
        if (isShown) {
            self->RefreshChat();
        }
        // The player's own lines come back as news too, and so does the partner's newest line when opening the chat
        // fetches it: neither is anything left to read.
        if (IsMe(player)) {
            return;
        }
        // Having the right partner is not enough: with the screen hidden, a new line from that
        // same partner still counts as unread.
        if (isShown && self->otherPlayer && self->otherPlayer->Id == player.Id) {
            MarkPlayerAsRead(player);
        } else {
            MarkPlayerAsUnread(player);
        }
    });
    if (MessageInput) {
        inputSubmitted = MessageInput->Submitted.Connect([self = Engine::Ref(this)](const std::string&) {
            if (self) {
                self->SendChatMessage();
            }
        });
    }
}

void ChatManager::Update() {
    if (Button) {
        Button->Interactable = MessageInput && !MessageInput->Text().empty();
    }
    SetSpeechBubblePlayscreen();
}

// The partner is set first because the headline and the download read it. The old text is cleared
// before the screen opens, so the previous partner's conversation doesn't stand under the new name
// while the download runs.
void ChatManager::ShowChatScreen(const Tovaro::Player& player) {
    otherPlayer = player;
    ClearTextField();
    ClearTextInput();
    StackScreen("Chat");
    ScrollToNewest();
    UpdateHeadline();
    RefreshChat();
    MarkPlayerAsRead(player);
}

void ChatManager::ShowChatScreenFromPlayscreen() {
    if (const std::optional<Tovaro::Player> opponent = OpenMatchOpponent()) {
        ShowChatScreen(*opponent);
    }
}

void ChatManager::RefreshChat() {
    if (TApi::HasSession() && otherPlayer) {
        UIWorking::Watch(RequestAndUpdate());
    }
}

Engine::Promise<> ChatManager::RequestAndUpdate() {
    // A copy, since `otherPlayer` may change before the answer comes; the callback compares the
    // two. Callers make sure that a partner is set.
    const Tovaro::Player partner = *otherPlayer;
    return TApi::GetChatMessages(partner).Then([self = Engine::Ref(this), partner](const Tovaro::ChatSession& session) {
        if (self && self->otherPlayer == partner) {
            self->UpdateTextField(session);
        }
    });
}

void ChatManager::UpdateTextField(const Tovaro::ChatSession& session) {
    sb = ChatText::Build(session);
    // A refresh that brings nothing new leaves the label untouched.
    if (TextField && TextField->Text != sb) {
        TextField->Text = sb;
    }
}

void ChatManager::ScrollToNewest() {
    if (Conversation) {
        Conversation->ScrollToEnd();
    }
}

void ChatManager::SendChatMessage() {
    if (!MessageInput || !otherPlayer) {
        return;
    }
    const std::string text = MessageInput->Text();
    // The button is disabled for an empty field, but Enter comes here without passing the button.
    if (text.empty()) {
        return;
    }
    // A tap on the send button takes the keyboard from the field; the player types on all the same.
    if (!MessageInput->IsFocused()) {
        MessageInput->Focus();
    }
    // Emptied as the line leaves: what the player types next is a line of its own.
    ClearTextInput();
    ScrollToNewest();
    // The partner is stored with the line, so a line still waiting goes to the right player even
    // after another chat has been opened.
    outbox.push_back({*otherPlayer, text});
    SendNext();
    TrackLobby::Event("chat_message_sent");
}

// Called after a line is queued and after each answer. With lines a, b and c written quickly, a
// leaves at once while b and c wait; the answer to a sends b, and that to b sends c.
void ChatManager::SendNext() {
    if (isSending || outbox.empty()) {
        return;
    }
    const Line line = outbox.front();
    outbox.pop_front();
    isSending = true;
    UIWorking::Watch(TApi::SendChatMessage(line.Partner, line.Text, ""))
        .Then(
            [self = Engine::Ref(this), line] {
                if (!self) {
                    return;
                }
                // Cleared on success and on failure alike, and before the next call: while it is
                // set, `SendNext` returns at once and the queue would stand still.
                self->isSending = false;
                // An empty `otherPlayer` compares unequal too, so the partner that
                // `RequestAndUpdate` dereferences is there.
                if (self->otherPlayer == line.Partner) {
                    UIWorking::Watch(self->RequestAndUpdate());
                }
                self->SendNext();
            },
            [self = Engine::Ref(this), line](const Engine::Failure& failure) {
                if (self) {
                    self->isSending = false;
                    // The failed line has already left the queue and is not sent again by itself.
                    // The lines behind it go on, so a retry by the player arrives after them.
                    self->OnSendFailed(line.Partner, line.Text, failure);
                    self->SendNext();
                }
            });
}

void ChatManager::OnSendFailed(const Tovaro::Player& partner, const std::string& text, const Engine::Failure& failure) {
    QxMessenger::Broadcast<std::string>("toast", failure.Message());
    // Back into the field for another try, but only into an empty one of the same conversation: what the player has
    // typed since stays as it is, and two lines are never glued into one.
    if (MessageInput && MessageInput->Text().empty() && otherPlayer == partner) {
        MessageInput->SetText(text);
        // An empty selection behind the last character, so that typing continues at the end: for a
        // text of size 5, from 5 to 5.
        MessageInput->Select(text.size(), text.size());
    } else {
        // Escaped because the player's own text could contain characters that a rich-text label
        // would read as markup.
        QxMessenger::Broadcast<std::string>("toast", "Not sent: " + Engine::RichText::Escape(text));
    }
}

void ChatManager::AddFriendFromChat() {
    const Engine::Ref<FriendsManager> friends = FriendsManager::Instance();
    if (!otherPlayer || !otherPlayer->Name || !friends) {
        return;
    }
    friends->AddFriend(*otherPlayer->Name);
    StackScreen("FriendsList");
}

// Like adding a friend, this goes by name rather than id, so a partner without a name is left
// alone.
void ChatManager::BlockFriendFromChat() {
    const Engine::Ref<FriendsManager> friends = FriendsManager::Instance();
    if (!otherPlayer || !otherPlayer->Name || !friends) {
        return;
    }
    friends->BlockFriend(*otherPlayer->Name);
    StackScreen("FriendsList");
}

void ChatManager::MarkPlayerAsUnread(const Tovaro::Player& player) {
    SetMarker(player, 1);
}

void ChatManager::MarkPlayerAsRead(const Tovaro::Player& player) {
    SetMarker(player, 0);
}

bool ChatManager::IsPlayerUnread(const Tovaro::Player& player) {
    return player.HasId() && IsPlayerUnread(*player.Id);
}

// Only a stored 1 is unread. The key has to be built just as in `SetMarker`, or markers would be
// written and never found.
bool ChatManager::IsPlayerUnread(const std::string& id) {
    return Engine::Preferences::GetInt(std::string(UnreadPrefix) + id) == 1;
}

void ChatManager::UpdateHeadline() {
    if (Headline && otherPlayer) {
        Headline->Text = "Chat: " + Engine::RichText::Escape(otherPlayer->Name.value_or(""));
    }
}

void ChatManager::ClearTextField() {
    sb.clear();
    if (TextField) {
        TextField->Text.clear();
    }
}

void ChatManager::ClearTextInput() {
    if (MessageInput) {
        MessageInput->SetText("");
    }
}

// Runs on every update, so a marker changed elsewhere shows without a notification. Without a
// named opponent the bubble is drawn as read and then hidden.
void ChatManager::SetSpeechBubblePlayscreen() {
    if (!SpeechBubblePlayscreen) {
        return;
    }
    const std::optional<Tovaro::Player> opponent = OpenMatchOpponent();
    SpeechBubble::Show(*SpeechBubblePlayscreen, SpeechBubbleRead, SpeechBubbleUnread,
                       opponent && IsPlayerUnread(*opponent));
    // Switched only when the state differs, not anew on each update.
    if (SpeechBubblePlayscreen->Object().IsActive() != opponent.has_value()) {
        SpeechBubblePlayscreen->Object().SetActive(opponent.has_value());
    }
}
