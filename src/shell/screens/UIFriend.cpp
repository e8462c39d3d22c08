/*
 * Turns one friend entry into a row's text, picture and buttons, and passes taps on to the friends
 * or chat manager by the entry's name or id. The table sets the entry first and then calls for a
 * refresh; the rating arrives later and rewrites the text alone. The button handlers leave the
 * entry and the row's look as they are, so a changed relation shows only once the table fills the
 * row again.
 */
#include "shell/screens/UIFriend.h"

#include "engine/core/Log.h"
#include "engine/graphics/TextLayout.h"
#include "rules/Balancing.h"
#include "shell/ChatManager.h"
#include "shell/FriendsManager.h"
#include "shell/SpeechBubble.h"
#include "shell/TrackLobby.h"
#include "shell/UIController.h"
#include "shell/services/SetAvatar.h"
#include "shell/services/UISprites.h"

#include <fmt/format.h>

namespace {

using State = Tovaro::Friend::StateType;

// A row may lack some of the buttons; those are skipped.
void Show(const Engine::Ref<Engine::SceneObject>& button, bool shown) {
    if (button) {
        button->SetActive(shown);
    }
}

} // namespace

std::string UIFriend::RelationText(State state) {
    switch (state) {
    case State::IS_FRIEND:
        return "";
    case State::HAS_NOT_CONFIRMED:
        return "(requested by you)";
    case State::IS_WAITING_FOR_CONFIRMATION:
        return "(waiting for you)";
    case State::IS_BLOCKED:
        return "(blocked by you)";
    }
    // Reached only by a value outside the cases above, which then reads like a plain friend.
    return "";
}

void UIFriend::Start() {
    // A picture given beforehand wins. Otherwise it is taken from the child "Icon", or from the
    // chat button itself when there is no such child.
    if (!SpeechBubble && ButtonChat) {
        const Engine::Ref<Engine::SceneObject> icon = ButtonChat->FindChild("Icon");
        SpeechBubble = (icon ? *icon : *ButtonChat).GetComponent<Engine::Picture>();
    }
}

void UIFriend::OnEnable() {
    // A row fresh from its template shows nobody until the table gives it an entry.
    if (!Entry.Name.empty()) {
        Refresh();
    }
}

void UIFriend::ShowText(const std::string& rating) {
    if (Text) {
        // The name goes into rich text, so it is escaped to keep its characters from acting as
        // markup. A waiting "Ann" rated 1200 reads "Ann (1200)" with "(waiting for you)" below;
        // for a friend the second line is empty.
        Text->Text =
            fmt::format("{} ({})\n{}", Engine::RichText::Escape(Entry.Name), rating, RelationText(Entry.State));
    }
}

void UIFriend::Refresh() {
    // Stands in until the rating arrives, and stays if the request fails.
    ShowText("???");
    const Tovaro::Player player{.Id = Entry.Id, .Name = Entry.Name};
    if (const Engine::Ref<UIController> controller = UIController::Instance()) {
        // The answer carries a copy of the entry it was asked for. The comparison includes the
        // state, so a relation that changed meanwhile drops the answer too.
        controller->GetRating(player).Then(
            [self = Engine::Ref(this), asked = Entry](std::int32_t rating) {
                // A player who has not been rated yet stands at the rating that everyone starts with.
                if (self && self->Entry == asked) {
                    self->ShowText(std::to_string(rating > 0 ? rating : Balancing::InitialRating));
                }
            },
            [](const Engine::Failure&) { Engine::Log::Error("something went wrong with getting a rating"); });
    }

    Show(ButtonChat, Entry.State == State::IS_FRIEND);
    Show(ButtonChallenge, Entry.State == State::IS_FRIEND);
    // For a request waiting for the player, Decline takes this button's place; both end in the
    // same RemoveFriend call.
    Show(ButtonRemove, Entry.State != State::IS_WAITING_FOR_CONFIRMATION);
    Show(ButtonBlock, Entry.State != State::IS_BLOCKED);
    Show(ButtonAccept, Entry.State == State::IS_WAITING_FOR_CONFIRMATION);
    Show(ButtonDecline, Entry.State == State::IS_WAITING_FOR_CONFIRMATION);

    if (const Engine::Ref<UISprites> sprites = UISprites::Instance(); sprites && Avatar) {
        sprites->SetImageByUrlOrName(SetAvatar::GetAvatarUrl(Entry.Name), Avatar);
    }
}

void UIFriend::Update() {
    // Only friends have a visible chat button, so the other rows skip the unread check.
    if (!ButtonChat || !ButtonChat->IsActive() || !SpeechBubble) {
        return;
    }
    ::SpeechBubble::Show(*SpeechBubble, SpeechBubbleRead, SpeechBubbleUnread,
                         ChatManager::Instance() && ChatManager::IsPlayerUnread(Entry.Id));
}

void UIFriend::Chat() {
    if (const Engine::Ref<ChatManager> chat = ChatManager::Instance()) {
        chat->ShowChatScreen(Tovaro::Player{.Id = Entry.Id, .Name = Entry.Name});
    }
    TrackLobby::Event("chat_open_friend_list");
}

void UIFriend::Challenge() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        friends->Challenge(Tovaro::Friend{.Id = Entry.Id, .Name = Entry.Name});
    }
}

void UIFriend::Remove() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        friends->RemoveFriend(Entry.Name);
    }
    TrackLobby::Event("friend_remove");
}

void UIFriend::Block() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        friends->BlockFriend(Entry.Name);
    }
    TrackLobby::Event("friend_block");
}

void UIFriend::Accept() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        friends->ConfirmFriend(Entry.Name);
    }
    TrackLobby::Event("friend_accept");
}

void UIFriend::Decline() {
    if (const Engine::Ref<FriendsManager> friends = FriendsManager::Instance()) {
        // Declining has no call of its own: the request goes away by removing the player who sent
        // it.
        friends->RemoveFriend(Entry.Name);
    }
    TrackLobby::Event("friend_decline");
}
