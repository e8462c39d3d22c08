/*
 * Puts the main screen together from a header, a list of matches and a hidden choice of opponent.
 * The list is given a template for its rows, and each row pairs a UIGame, which carries the state
 * and the actions, with a GameRowLook that reads the state every frame and recolours the row when
 * its tone changes. Buttons capture references to the list, the row or the controller, so those
 * are built before the buttons that use them.
 */
#include "app/scenes/MainScreen.h"

#include "app/scenes/Layout.h"
#include "app/scenes/TutorialLabels.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/RowTone.h"
#include "app/theme/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "shell/UIController.h"
#include "shell/screens/UIGame.h"
#include "shell/services/SetAvatar.h"
#include "shell/services/UISprites.h"
#include "widgets/UIBlinking.h"
#include "widgets/UIScreenManager.h"

#include <optional>
#include <utility>

namespace {

using Engine::SceneObject;
using Engine::Vec2;
namespace Spacing = Theme::Spacing;

constexpr float RowHeight = 66;
constexpr float AvatarSize = 40;
constexpr float IconSize = 24;
/// Drawn for the largest scale a phone shows them at.
constexpr int IconPixels = 3 * static_cast<int>(AvatarSize);

/// Takes the look of what its row stands for, whenever the row's kind changes.
class GameRowLook : public Engine::Component {
public:
    // Source of the kind of row; Update reads its Type on each frame instead of being told of a
    // change.
    Engine::Ref<UIGame> Row;
    Theme::RowParts Parts;
    Engine::Ref<UIBlinking> Blinking;
    /// The state icon stands in the avatar's place on a start row, and at the row's end otherwise.
    Engine::Ref<SceneObject> LeadMark;
    Engine::Ref<SceneObject> EndMark;
    Engine::Ref<SceneObject> AvatarPicture;

private:
    // A waiting row leaves the switch and gets the quiet tone, as would a value outside the listed
    // kinds.
    static Theme::RowTone ToneOf(UIGame::ButtonType type) {
        switch (type) {
        case UIGame::ButtonType::NEW:
            return Theme::RowTone::Offer;
        case UIGame::ButtonType::PLAY:
            return Theme::RowTone::Urgent;
        case UIGame::ButtonType::WINNER:
            return Theme::RowTone::Won;
        case UIGame::ButtonType::LOOSER:
            return Theme::RowTone::Lost;
        case UIGame::ButtonType::WAIT:
            break;
        }
        return Theme::RowTone::Quiet;
    }

    // Before the row's blinking, which starts from the colour it finds.
    void Update() override {
        const Theme::RowTone tone = ToneOf(Row->Type);
        // Nothing is stored before the first update, so the first tone is always applied, even the
        // quiet one.
        if (tone == shown) {
            return;
        }
        shown = tone;
        Theme::SetTone(Parts, tone);
        const bool isOffer = tone == Theme::RowTone::Offer;
        AvatarPicture->SetActive(!isOffer);
        EndMark->SetActive(!isOffer);
        // The icon itself moves between the two holders. On a start row it has to leave the end
        // slot, which has just been switched off and would hide it.
        Row->Image->Object().SetParent(isOffer ? LeadMark : EndMark);
    }

    // Blinking that stops puts back the colour it started from, which may be of the row's previous kind.
    void LateUpdate() override {
        // Writes the colour again on every frame without blinking, not just on a change. A row
        // that turns from PLAY to WAIT while blinking thus ends on the quiet card, not the urgent
        // one.
        if (shown && !(Blinking && Blinking->IsBlinking)) {
            Parts.Card->Color = Theme::CardColor(*shown);
        }
    }

    // The tone last applied, empty until the first update; LateUpdate leaves the card alone until
    // then.
    std::optional<Theme::RowTone> shown;
};

// Makes the state icons known to the scene's picture registry. Without a registry in the scene it
// returns and nothing is registered.
void RegisterIcons() {
    // Found rather than asked for: no hook has run while the scene is being built, so it has not registered yet.
    const Engine::Ref<UISprites> sprites = Engine::Scene::Find<UISprites>();
    if (!sprites) {
        return;
    }
    // Left is the registered name, right the art: "looser" is drawn from "icon-lost".
    for (const auto& [name, art] :
         {std::pair{"plus", "icon-plus"}, std::pair{"looser", "icon-lost"}, std::pair{"winner", "icon-trophy"},
          std::pair{"stopwatch", "icon-stopwatch"}, std::pair{"checkmark", "icon-checkmark"}}) {
        Engine::Sprite sprite = Theme::ArtSprite(art, IconPixels);
        // Registered pictures go by their names.
        sprite.Name = name;
        // Appended without a look for the same name, so a second call on one registry would add
        // the five again.
        sprites->Sprites.push_back(std::move(sprite));
    }
}

/// A fixed square of the row.
SceneObject& Slot(SceneObject& row, std::string name, float size) {
    SceneObject& slot = row.AddChild(std::move(name));
    slot.AddComponent<Engine::RectTransform>().SizeDelta = Vec2(size);
    slot.AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(size);
    return slot;
}

/// One row of the list: the opponent's avatar, the title, the unread-chat bubble, the nudge button, the time left
/// and the state icon.
Engine::Template GameRow() {
    // The function fills the holder of one row, so the references below belong to that row only.
    // The holder keeps the components and the row's height in the list; the visible card is a
    // button inside it.
    return {"GameRow", [](SceneObject& holder) {
                holder.AddComponent<Engine::RectTransform>();
                holder.AddComponent<Engine::LayoutElement>().PreferredSize = {-1, RowHeight};
                auto& game = holder.AddComponent<UIGame>();
                auto& look = holder.AddComponent<GameRowLook>();

                Engine::Button& row = Theme::ListRow(holder, RowHeight);
                auto& area = *row.Object().GetComponent<Engine::RectTransform>();
                area.AnchorMin = Vec2(0);
                area.AnchorMax = Vec2(1);
                area.SizeDelta = Vec2(0);
                // Captures a reference to this row's own UIGame, since the local variable is gone
                // when the press comes.
                row.Bind([game = Engine::Ref(&game)] { game->Select(); });

                SceneObject& lead = Slot(row.Object(), "Lead", AvatarSize);
                Engine::Picture& avatar = Theme::Avatar(lead, AvatarSize);
                SceneObject& leadMark = Layout::Fill(lead, "Mark").Object();

                Engine::Label& title = Theme::Body(row.Object(), "");
                title.Object().Name = "Title";
                title.IsRich = false;
                title.Wrap = false;
                // The title takes the room the fixed parts leave, which pushes the rest to the
                // row's end.
                Layout::Share(title.Object());

                Engine::Picture& bubble = Theme::ArtPicture(row.Object(), "icon-chat", Vec2(IconSize));
                bubble.Object().Name = "ChatBubble";
                bubble.Object().AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(IconSize);
                bubble.Object().SetActive(false);

                Engine::Button& nudge = Theme::IconButton(row.Object(), "icon-bell");
                nudge.Object().Name = "Nudge";
                nudge.Bind([game = Engine::Ref(&game)] { game->Nudge(); });

                Engine::Label& time = Theme::Quiet(row.Object(), "");
                time.Object().Name = "Time";
                time.Wrap = false;
                time.Horizontal = Engine::TextAlign::End;
                time.Object().AddComponent<Engine::LayoutElement>().PreferredSize = {40, -1};

                SceneObject& endMark = Slot(row.Object(), "End", IconSize);
                // Filling its holder instead of having a fixed size suits both places: 40 points
                // in the lead slot and 24 at the end.
                Engine::Picture& icon = Layout::Fill(endMark, "Icon").Object().AddComponent<Engine::Picture>();
                icon.PreservesAspect = true;
                icon.TakesPointer = false;

                // After the look, which sets the colour that blinking starts from.
                auto& blinking = row.Object().AddComponent<UIBlinking>();

                // Hands the row's logic the widgets it works on. Background and the look's card
                // are the same picture, which sits on the object that blinks.
                game.Image = icon;
                game.Avatar = avatar;
                game.FallbackAvatar = Theme::ArtSprite("avatar-none", IconPixels);
                game.Text = title;
                game.TimeText = time;
                game.Background = row.Object().GetComponent<Engine::Picture>();
                game.NudgeButton = nudge.Object();
                game.ChatBubble = bubble;

                look.Row = game;
                look.Blinking = blinking;
                // The tile is found by the name "Avatar" under the lead slot and used unchecked,
                // so Theme::Avatar has to give its child that name.
                look.Parts = {.Card = game.Background,
                              .Tile = lead.FindChild("Avatar")->GetComponent<Engine::Picture>(),
                              .Title = title,
                              .Detail = time,
                              .Mark = icon};
                look.LeadMark = leadMark;
                look.EndMark = endMark;
                look.AvatarPicture = avatar.Object();
            }};
}

/// The player's avatar, name and rating, with refresh, friends and the menu.
void Header(SceneObject& screen, UIGameList& list) {
    SceneObject& header = Layout::TopBar(screen, "Header", Spacing::Margin, Theme::TouchTarget).Object();
    Layout::Row(header, Spacing::Small).ExpandAcross = false;
    Engine::Picture& avatar = Theme::Avatar(header, 44);
    avatar.Object().AddComponent<SetAvatar>();

    // Taking a share of 1, the name block pushes the three buttons to the right end.
    SceneObject& player = Layout::Gap(header, "Player");
    Engine::LayoutGroup& lines = Layout::Column(player, 0);
    lines.ExpandAcross = true;
    // Overrides the column's own start at the top middle: the lines sit at the left, centred in
    // height.
    lines.ChildAlignment = {0, 0.5f};
    lines.Padding.Left = Spacing::Small / 2;
    Engine::Label& name = Theme::Body(player, "");
    name.Object().Name = "Name";
    name.Style.Weight = Engine::FontWeight::Bold;
    name.IsRich = false;
    name.Wrap = false;
    Engine::Label& rating = Theme::Quiet(player, "");
    rating.Object().Name = "Rating";
    rating.Wrap = false;
    rating.Object().SetActive(false);
    // The labels stay empty here and are handed to the controller, which must exist by now.
    const Engine::Ref<UIController> controller = UIController::Instance();
    controller->playerName = name;
    controller->playerRating = rating;

    Engine::Button& refresh = Theme::IconButton(header, "icon-refresh");
    refresh.Bind([list = Engine::Ref(&list)] { list->Refresh(); });
    TutorialLabels::Control(refresh, "refresh");
    Engine::Button& friendList = Theme::IconButton(header, "icon-friends");
    TutorialLabels::Control(friendList, "friends");
    // Looks both up at the press, not while building, and does nothing if either is absent.
    friendList.Bind([] {
        const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance();
        if (const Engine::Ref<UIScreen> friends = UIScreenManager::FindScreenByName("FriendsList");
            manager && friends) {
            manager->StackScreen(friends);
        }
    });
    Engine::Button& menu = Theme::IconButton(header, "icon-menu");
    TutorialLabels::Control(menu, "main-menu");
    menu.Bind([] {
        if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
            manager->StackScreen(UIScreenManager::FindScreenByName("Menu"));
        }
    });
}

UIGameList& Games(SceneObject& screen) {
    // The top inset is the header's own margin and height plus a gap, so the list starts below it.
    // At the bottom it runs to the screen's edge.
    SceneObject& area = Layout::Fill(screen, "Games",
                                     {.Left = Spacing::Margin,
                                      .Right = Spacing::Margin,
                                      .Top = Spacing::Margin + Theme::TouchTarget + Spacing::Large,
                                      .Bottom = 0})
                            .Object();
    Engine::ScrollRect& scroll = Theme::ScrollList(area);
    auto& list = scroll.Object().AddComponent<UIGameList>();
    list.ContentRect = scroll.Content;
    list.ContentTemplate = GameRow();
    return list;
}

/// The choice of opponent for a new match, over the rest of the screen.
Popup& ChoiceOfOpponent(SceneObject& screen, UIMainScreen& controller) {
    Popup& popup = Theme::PopupDialog(screen);
    popup.Object().Name = "OpponentChoice";
    const Engine::Ref<UIMainScreen> main = controller;
    popup.Setup(
        "New match", "Whom would you like to play?", "random player", [main] { main->RandomPlayer(); },
        "challenge a friend", [main] { main->ChallengeFriend(); }, "cancel", [main] { main->Cancel(); });
    popup.Object().SetActive(false);
    controller.PopupGroup = popup.Object();
    return popup;
}

} // namespace

MainScreen MainScreen::Build(SceneObject& parent) {
    RegisterIcons();
    MainScreen main;
    SceneObject& screen = Layout::Fill(parent, "Main").Object();
    main.Controller = screen.AddComponent<UIMainScreen>();
    // Comes before the header, whose refresh button needs the list.
    main.List = Games(screen);
    Header(screen, *main.List);
    main.OpponentChoice = ChoiceOfOpponent(screen, *main.Controller);
    main.Screen = screen.AddComponent<UIScreen>();
    return main;
}
