/*
 * Fills a framed screen with a search row on top and the friend list below it. The list is driven
 * by UIFriendList, which gets the scroll area, a row template and a placeholder for an empty list.
 * Each row carries its own UIFriend, and the row's buttons call that component, while the add
 * button calls the FriendsManager. Both kinds of handler hold a handle and test it at each press.
 */
#include "app/scenes/FriendsScreen.h"

#include "app/scenes/FramedScreen.h"
#include "app/scenes/Layout.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "shell/screens/UIFriend.h"
#include "shell/screens/UIFriendList.h"

namespace {

using Engine::SceneObject;
namespace Spacing = Theme::Spacing;

/// Name and relation over the row's buttons, beside the avatar.
constexpr float RowHeight = 2 * Theme::TouchTarget + 2 * Spacing::Small + 8;

// Makes one icon button that calls the given method of its row. The row is captured by handle,
// since rows can go while the screen stays; a press then does nothing.
Engine::Button& RowButton(SceneObject& buttons, std::string_view icon, Engine::Ref<UIFriend> row,
                          void (UIFriend::*action)()) {
    Engine::Button& button = Theme::IconButton(buttons, icon);
    button.Bind([row, action] {
        if (row) {
            (row.Get()->*action)();
        }
    });
    return button;
}

// The slot is what the list places, and it carries the UIFriend. The visible card is a child that
// fills it.
Engine::Template FriendRow() {
    return {"FriendRow", [](SceneObject& slot) {
                slot.AddComponent<Engine::RectTransform>();
                slot.AddComponent<Engine::LayoutElement>().PreferredSize = {-1, RowHeight};
                SceneObject& card = Theme::ListRow(slot, RowHeight).Object();
                auto& place = *card.GetComponent<Engine::RectTransform>();
                // Anchors at opposite corners and no extra size make the card follow the slot,
                // whatever width the list gives it.
                place.AnchorMin = Engine::Vec2(0);
                place.AnchorMax = Engine::Vec2(1);
                place.SizeDelta = Engine::Vec2(0);
                auto& row = slot.AddComponent<UIFriend>();
                row.Avatar = Theme::Avatar(card);

                SceneObject& details = card.AddChild("Details");
                details.AddComponent<Engine::RectTransform>();
                Layout::Share(details);
                // Share has to run first, because this line expects the LayoutElement to be there.
                // The height comes to two touch targets plus 8: the buttons take one target and
                // the column's gap 4, which leaves one target plus 4 for the text.
                details.GetComponent<Engine::LayoutElement>()->PreferredSize.y = RowHeight - 2 * Spacing::Small;
                Engine::LayoutGroup& column = Layout::Column(details, 4);
                column.ExpandAcross = true;
                column.ChildAlignment = {0, 0.5f};
                Engine::Label& text = Theme::Body(details, "");
                text.Wrap = false;
                row.Text = text;

                SceneObject& buttons = details.AddChild("Buttons");
                buttons.AddComponent<Engine::RectTransform>();
                buttons.AddComponent<Engine::LayoutElement>().PreferredSize.y = Theme::TouchTarget;
                Layout::Row(buttons, Spacing::Small);
                // The buttons need a handle that they can copy, as the reference ends with this
                // function.
                const Engine::Ref<UIFriend> self = row;
                // The row keeps the buttons' objects, not the buttons, and all six are made for
                // each row whatever the relation is.
                row.ButtonChat = RowButton(buttons, "icon-chat", self, &UIFriend::Chat).Object();
                row.ButtonChallenge = RowButton(buttons, "icon-challenge", self, &UIFriend::Challenge).Object();
                row.ButtonAccept = RowButton(buttons, "icon-checkmark", self, &UIFriend::Accept).Object();
                row.ButtonDecline = RowButton(buttons, "icon-close", self, &UIFriend::Decline).Object();
                row.ButtonRemove = RowButton(buttons, "icon-remove-friend", self, &UIFriend::Remove).Object();
                row.ButtonBlock = RowButton(buttons, "icon-block", self, &UIFriend::Block).Object();
                // The speech bubble is no extra picture but the chat button's own icon, so the
                // button must keep a child named "Icon".
                row.SpeechBubble = row.ButtonChat->FindChild("Icon")->GetComponent<Engine::Picture>();
                row.SpeechBubbleRead = Theme::ArtSprite("speech-bubble-read");
                row.SpeechBubbleUnread = Theme::ArtSprite("speech-bubble-unread");
            }};
}

} // namespace

FriendsScreen FriendsScreen::Build(SceneObject& parent, FriendsManager& manager) {
    const FramedScreen frame = FramedScreen::Build(parent, "FriendsList", "Friends");
    SceneObject& body = *frame.Body;

    SceneObject& search = Layout::Place(body, "Search", {0.5f, 1}, {}, {0, Theme::TouchTarget}).Object();
    auto& across = *search.GetComponent<Engine::RectTransform>();
    // Stretches the row over the body's width; it was placed with a height only.
    across.AnchorMin.x = 0;
    across.AnchorMax.x = 1;
    Layout::Row(search, Spacing::Small);
    Engine::InputField& field = Theme::Field(search, "Add a friend by name");
    Layout::Share(field.Object());
    Engine::Button& add = Theme::IconButton(search, "icon-add-friend");
    // AddFriend takes no arguments, so the manager needs the field itself to know the name.
    manager.searchField = field;
    manager.button = add;
    add.Bind([friends = Engine::Ref(&manager)] {
        if (friends) {
            friends->AddFriend();
        }
    });

    // Starts below the search row, with a Medium gap between them.
    SceneObject& list = Layout::Fill(body, "List", {.Top = Theme::TouchTarget + Spacing::Medium}).Object();
    Engine::ScrollRect& scroll = Theme::ScrollList(list);
    Engine::Label& empty = Theme::Quiet(list, "No friends yet. Add one by name above.");
    empty.Horizontal = Engine::TextAlign::Center;
    auto& emptyPlace = *empty.Object().GetComponent<Engine::RectTransform>();
    emptyPlace.AnchorMin = emptyPlace.AnchorMax = emptyPlace.Pivot = {0.5f, 1};
    emptyPlace.AnchoredPosition.y = -Spacing::Large;

    auto& table = list.AddComponent<UIFriendList>();
    table.ContentRect = scroll.Content;
    table.ContentTemplate = FriendRow();
    // The placeholder is a child of the list beside the scroll area, not inside it, so it is not
    // one of the rows.
    table.ContentEmpty = empty.Object();

    FriendsScreen screen;
    screen.Screen = frame.Screen->AddComponent<UIScreen>();
    return screen;
}
