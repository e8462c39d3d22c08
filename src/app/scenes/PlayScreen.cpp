#include "app/scenes/PlayScreen.h"

#include "app/scenes/Layout.h"
#include "app/scenes/TutorialLabels.h"
#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/DeactivateIfNoOpponent.h"
#include "playfield/GameLoop.h"
#include "playfield/HideManager.h"
#include "playfield/ReplayButtonsManager.h"
#include "playfield/ScreenWithScene.h"
#include "playfield/Sticker.h"
#include "playfield/StickerManager.h"
#include "playfield/UIControllerGame.h"
#include "playfield/UIPiecesTableAnimated.h"
#include "playfield/UIPlayscreen.h"
#include "shell/screens/UIGameName.h"
#include "shell/screens/UIWinLose.h"
#include "widgets/UIAndroidBackButton.h"
#include "widgets/UIConfimButton.h"
#include "widgets/UIScreenManager.h"

#include <array>
#include <utility>

namespace {

using Engine::SceneObject;
using Engine::Vec2;
namespace Colors = Theme::Colors;
namespace Spacing = Theme::Spacing;

/// Where the board stands on the reference layout: its middle, above the screen's, and half its side.
constexpr float BoardMiddle = 18;
constexpr float BoardHalf = 172;
constexpr float CounterHeight = 28;
constexpr float Inner = Theme::ReferenceSize.x - 2 * Spacing::Margin;

/// The tutorial hides the object by this label, and points at it; nothing else may switch it on or off.
Engine::Button& Labelled(Engine::Button& button, std::string label) {
    TutorialLabels::Anchor(button.Object(), label);
    button.Object().AddComponent<HideManagerItem>().Label = std::move(label);
    return button;
}

Engine::Button& Broadcasting(Engine::Button& button, std::string message) {
    button.Bind([message = std::move(message)] { QxMessenger::Broadcast(message); });
    return button;
}

/// Shows the tile of an avatar, and keeps room for it, only while the picture on it is shown, which `UIGameName`
/// switches. The tile itself stays on, so that the picture's own switch decides.
class AvatarFrame : public Engine::Component {
public:
    Engine::Ref<Engine::Picture> Tile;
    Engine::Ref<Engine::Picture> Picture;

private:
    void LateUpdate() override {
        if (!Tile || !Picture) {
            return;
        }
        const bool isShown = Picture->Object().IsActive();
        Tile->SetEnabled(isShown);
        if (const Engine::Ref<Engine::LayoutElement> room = Tile->Object().GetComponent<Engine::LayoutElement>()) {
            room->IgnoresLayout = !isShown;
        }
    }
};

/// The opponent's avatar, name and rating.
void Opponent(SceneObject& slot) {
    Layout::Row(slot, Spacing::Small).ExpandAcross = false;
    Engine::Picture& avatar = Theme::Avatar(slot, 40);
    auto& frame = slot.AddComponent<AvatarFrame>();
    frame.Tile = slot.FindChild("Avatar")->GetComponent<Engine::Picture>();
    frame.Picture = avatar;

    SceneObject& names = Layout::Gap(slot, "Names");
    Engine::LayoutGroup& lines = Layout::Column(names, 0);
    lines.ExpandAcross = true;
    lines.ChildAlignment = {0, 0.5f};
    Engine::Label& name = Theme::Body(names, "");
    name.Object().Name = "Name";
    name.Style.Weight = Engine::FontWeight::Bold;
    name.IsRich = false;
    name.Wrap = false;
    Engine::Label& rating = Theme::Quiet(names, "");
    rating.Object().Name = "Rating";
    rating.Wrap = false;
    rating.Object().SetActive(false);

    auto& header = slot.AddComponent<UIGameName>();
    header.Avatar = avatar;
    header.TextMain = name;
    header.TextSub = rating;
}

/// Back, the opponent's header, chat and the menu.
void Header(SceneObject& screen, PlayScreen& parts) {
    SceneObject& header = Layout::TopBar(screen, "Header", Spacing::Margin, Theme::TouchTarget).Object();
    Layout::Row(header, Spacing::Small).ExpandAcross = false;
    parts.Back = Labelled(Theme::IconButton(header, "icon-back"), "back");
    parts.Back->Object().AddComponent<UIAndroidBackButton>();
    SceneObject& opponent = Layout::Gap(header, "OpponentHeader");
    parts.OpponentHeader = opponent;
    Opponent(opponent);
    parts.Chat = Labelled(Theme::IconButton(header, "icon-chat"), "chat");
    parts.Chat->Object().AddComponent<DeactivateIfNoOpponent>();
    parts.Menu = Labelled(Theme::IconButton(header, "icon-menu"), "menu");
}

/// One icon of a counter row, with its count beside it.
Engine::Template CounterIcon() {
    return {"Counter", [](SceneObject& icon) {
                constexpr float Size = CounterHeight - 6;
                icon.AddComponent<Engine::RectTransform>().SizeDelta = Vec2(Size);
                icon.AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(Size);
                icon.AddComponent<Engine::CanvasGroup>();
                // Beside the icon, outside its rectangle: only a row's last icon has a count.
                Engine::Label& count = Theme::Quiet(icon, "");
                count.Object().Name = "Count";
                auto& place = *count.Object().GetComponent<Engine::RectTransform>();
                place.AnchorMin = place.AnchorMax = {1, 0.5f};
                place.Pivot = {0, 0.5f};
                place.AnchoredPosition.x = 4;
                place.SizeDelta.x = 32;
                Engine::Picture& picture = Layout::Fill(icon, "Icon").Object().AddComponent<Engine::Picture>();
                picture.PreservesAspect = true;
                picture.TakesPointer = false;
                picture.Object().AddComponent<Theme::SharpArt>();
            }};
}

UIPiecesTableAnimated& CounterRow(SceneObject& parent, std::string name, Vec2 anchor) {
    SceneObject& row = Layout::Place(parent, std::move(name), anchor, {}, {0, CounterHeight}).Object();
    Layout::Row(row, 4).FitWidth = true;
    auto& table = row.AddComponent<UIPiecesTableAnimated>();
    table.ContentRect = row.GetComponent<Engine::RectTransform>();
    table.ContentTemplate = CounterIcon();
    table.SpriteFull = Theme::ArtSprite("counter-full");
    table.SpriteEmpty = Theme::ArtSprite("counter-empty");
    table.SpriteCrossed = Theme::ArtSprite("counter-crossed");
    return table;
}

/// One side's counters: its lost pieces on the left, its extra moves on the right.
std::pair<UIPiecesTableAnimated&, UIPiecesTableAnimated&> Counters(SceneObject& screen, std::string name,
                                                                   float offset) {
    SceneObject& row =
        Layout::Place(screen, std::move(name), {0.5f, 0.5f}, {0, offset}, {Inner, CounterHeight}).Object();
    Layout::Row(row, Spacing::Small);
    UIPiecesTableAnimated& lost = CounterRow(row, "Lost", {0, 0.5f});
    Layout::Gap(row, "Gap");
    Engine::Label& caption = Theme::Quiet(row, "extra move");
    caption.Object().GetComponent<Engine::RectTransform>()->SizeDelta.x = 80;
    caption.Horizontal = Engine::TextAlign::End;
    UIPiecesTableAnimated& extra = CounterRow(row, "Extra", {1, 0.5f});
    return {lost, extra};
}

/// A sticker shown over the board, and over the result that it may come with. It stands on no rectangle, so that
/// the manager may move it about the board's middle.
Engine::Template ShownSticker() {
    return {"sticker", [](SceneObject& sticker) {
                constexpr float Size = 112;
                sticker.Transform.LocalPosition.y = BoardMiddle;
                sticker.AddComponent<Sticker>().Duration = 3;
                Theme::ArtPicture(sticker, "sticker-gg", Vec2(Size));
            }};
}

/// The sticker picker: the seven stickers on a card, picked by a tap; a tap beside the card closes it.
SceneObject& StickerPicker(SceneObject& screen, StickerManager& stickers) {
    constexpr float Size = 64;
    constexpr float Gap = Spacing::Medium;
    constexpr int PerRow = 4;
    SceneObject& card = Theme::Dialog(screen, "Stickers", [manager = Engine::Ref(&stickers)] { manager->Close(); });
    SceneObject& cover = *card.Parent();
    Theme::Heading(card, "Send a sticker").Horizontal = Engine::TextAlign::Center;
    SceneObject& grid =
        Layout::Place(card, "Grid", {0.5f, 0.5f}, {}, {PerRow * Size + (PerRow - 1) * Gap, 2 * Size + Gap}).Object();
    grid.AddComponent<Engine::LayoutElement>().PreferredSize.y = 2 * Size + Gap;
    int index = 0;
    for (const std::string name : StickerManager::Names) {
        if (name == "none") {
            continue;
        }
        Engine::Button& button = Theme::PictureButton(grid, "sticker-" + name, Size);
        button.Object().Name = "sticker-" + name;
        button.Object().GetComponent<Engine::LayoutElement>()->IgnoresLayout = true;
        const int row = index / PerRow;
        const int column = index % PerRow;
        const int inRow = row == 0 ? PerRow : static_cast<int>(std::size(StickerManager::Names)) - 1 - PerRow;
        const float left = static_cast<float>(PerRow - inRow) * (Size + Gap) / 2;
        auto& rect = *button.Object().GetComponent<Engine::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0, 1};
        rect.AnchoredPosition = {left + static_cast<float>(column) * (Size + Gap),
                                 -static_cast<float>(row) * (Size + Gap)};
        button.Bind([manager = Engine::Ref(&stickers), name] { manager->Select(name); });
        ++index;
    }
    stickers.StickersPopup = grid;
    stickers.PopupGroup = cover;
    stickers.PrefSticker = ShownSticker();
    stickers.Spread = 2 * BoardHalf / 7;
    stickers.ColorPicked = Colors::Local;
    stickers.ColorNotPicked = {1, 1, 1, 0};
    for (const std::string name : StickerManager::Names) {
        stickers.stickerMap[name] = Theme::ArtSprite(name == "none" ? "icon-sticker" : "sticker-" + name);
    }
    cover.SetActive(false);
    return cover;
}

/// The turn's controls along the bottom: undo, confirm and the sticker while it is the player's turn, the replay's
/// steps otherwise, and rematch and next once the match is over.
void Controls(SceneObject& screen, PlayScreen& parts, StickerManager& stickers, UIWinLose& panel) {
    SceneObject& row =
        Layout::Place(screen, "Controls", {0.5f, 0}, {0, Spacing::Large}, {Inner, Theme::TouchTarget + 8}).Object();
    Layout::Row(row, Spacing::Medium);
    // Its buttons come and go with the turn, the replay and the result; the tutorial hides the row as a whole.
    row.AddComponent<HideManagerItem>().Label = "controls";
    TutorialLabels::Anchor(row, "controls");

    SceneObject& left = Broadcasting(Theme::IconButton(row, "icon-step-back"), "ui.replay.left").Object();
    left.Name = "ReplayLeft";
    TutorialLabels::Anchor(left, "replay-left");
    parts.Rematch = Theme::SecondaryButton(row, "rematch");
    Layout::Share(parts.Rematch->Object());

    SceneObject& submit = Layout::Gap(row, "Submit");
    Layout::Row(submit, Spacing::Medium);
    Engine::Button& undo = Broadcasting(Theme::IconButton(submit, "icon-undo"), "ui.game.undo");
    undo.Object().Name = "Undo";
    TutorialLabels::Control(undo, "undo");
    Engine::Button& confirm = Broadcasting(Theme::PrimaryButton(submit, "confirm"), "ui.game.confirm");
    confirm.Object().Name = "Confirm";
    TutorialLabels::Control(confirm, "confirm");
    Layout::Share(confirm.Object());
    auto& rule = confirm.Object().AddComponent<UIConfimButton>();
    rule.IsTurnReady = [] {
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        const Engine::Ref<Data> data = Data::Instance();
        if (!loop || !data) {
            return false;
        }
        if (data->IsTutorialActive && data->HasUncommitedTurnInTutorial) {
            return true;
        }
        const bool myTurn = !data->TovaroRunningGame || data->TovaroRunningGame->IsMyTurn;
        return myTurn && loop->uncommittedTurn && !loop->uncommittedTurn->turns.empty();
    };
    rule.IsExtra = [] {
        const Engine::Ref<GameLoop> loop = GameLoop::Instance();
        return loop && loop->isExtra;
    };
    Engine::Button& sticker = Labelled(Theme::IconButton(submit, "icon-sticker"), "sticker");
    sticker.Object().Name = "Sticker";
    sticker.Bind([manager = Engine::Ref(&stickers)] { manager->Open(); });
    // The pick shows in colour, where the picker's own icon is tinted.
    stickers.ConfirmButtonImage = sticker.Object().FindChild("Icon")->GetComponent<Engine::Picture>();

    // Keeps the replay's steps apart, and takes no room beside the turn's controls.
    SceneObject& spacer = Layout::Gap(row, "Spacer", 1e-3f);
    parts.Next = Theme::PrimaryButton(row, "next");
    Layout::Share(parts.Next->Object());
    SceneObject& right = Broadcasting(Theme::IconButton(row, "icon-step-forward"), "ui.replay.right").Object();
    right.Name = "ReplayRight";
    TutorialLabels::Anchor(right, "replay-right");
    // The result decides when these show; the tutorial only points at them.
    TutorialLabels::Anchor(parts.Next->Object(), "next");
    TutorialLabels::Anchor(parts.Rematch->Object(), "rematch");

    auto& replay = row.AddComponent<ReplayButtonsManager>();
    replay.SubmitObject = submit;
    replay.ReplayLeftObject = left;
    replay.ReplayRightObject = right;
    replay.Spacer = spacer;

    panel.ButtonUndo = submit.FindChild("Undo");
    panel.ButtonConfirm = submit;
    panel.ButtonHistoryBack = left;
    panel.ButtonHistoryNext = right;
    panel.ButtonRematch = parts.Rematch->Object();
    panel.ButtonNext = parts.Next->Object();
    panel.Spacer = spacer;
    parts.Rematch->Object().SetActive(false);
    parts.Next->Object().SetActive(false);
}

/// A face and its headline.
SceneObject& Banner(SceneObject& card, std::string name, std::string_view face, std::string_view headline) {
    constexpr float FaceSize = 104;
    SceneObject& banner = card.AddChild(std::move(name));
    banner.AddComponent<Engine::RectTransform>();
    Engine::LayoutGroup& column = Layout::Column(banner, Spacing::Small);
    column.FitHeight = true;
    column.ExpandAcross = true;
    Theme::ArtPicture(banner, face, Vec2(FaceSize)).Object().AddComponent<Engine::LayoutElement>().PreferredSize =
        Vec2(FaceSize);
    Engine::Label& title = Theme::Heading(banner, headline);
    title.Style.Size = Theme::TextSize::Banner;
    title.Horizontal = Engine::TextAlign::Center;
    return banner;
}

/// The result over the board once the match is over, and the switch that shows the board under it.
UIWinLose& Result(SceneObject& screen) {
    SceneObject& card = Theme::Card(screen).Object();
    card.Name = "Result";
    auto& area = *card.GetComponent<Engine::RectTransform>();
    area.SizeDelta.x = Inner - 2 * Spacing::Large;
    area.AnchoredPosition.y = BoardMiddle + 10;
    Engine::LayoutGroup& column = Layout::Column(card, Spacing::Small);
    column.Padding = {.Left = Spacing::Large, .Right = Spacing::Large, .Top = Spacing::Large, .Bottom = Spacing::Large};
    column.ExpandAcross = column.FitHeight = true;
    Banner(card, "Win", "sticker-grin", "You won!");
    Banner(card, "Lose", "sticker-sad", "You lost");
    for (const char* name : {"QuoteWin", "QuoteLose"}) {
        Engine::Label& quote = Theme::Quiet(card, "");
        quote.Object().Name = name;
        quote.Horizontal = Engine::TextAlign::Center;
        quote.IsRich = false;
    }
    auto& panel = screen.AddComponent<UIWinLose>();
    panel.QuotesWin = Engine::Files::Read(Engine::Resources::PathOf("Quotes/win.txt"));
    panel.QuotesLose = Engine::Files::Read(Engine::Resources::PathOf("Quotes/lose.txt"));
    panel.Group = card;
    panel.Win = card.FindChild("Win");
    panel.Lose = card.FindChild("Lose");
    panel.QuoteTextWin = card.FindChild("QuoteWin")->GetComponent<Engine::Label>();
    panel.QuoteTextLose = card.FindChild("QuoteLose")->GetComponent<Engine::Label>();

    // The rating stands apart from the quote above it, as a result of its own.
    SceneObject& pause = card.AddChild("Pause");
    pause.AddComponent<Engine::RectTransform>();
    pause.AddComponent<Engine::LayoutElement>().PreferredSize.y = Spacing::Small;
    Engine::Label& rating = Theme::Body(card, "");
    panel.RankingText = rating;
    rating.Object().Name = "Rating";
    rating.Horizontal = Engine::TextAlign::Center;
    rating.Style.Weight = Engine::FontWeight::Bold;
    rating.Style.Size = Theme::TextSize::Heading - 2;

    // The result shows the switch and the tutorial may hide its slot, each on its own.
    SceneObject& slot =
        Layout::Place(screen, "ShowBoardSlot", {0.5f, 0.5f},
                      {0, BoardMiddle - BoardHalf - Spacing::Large - Theme::TouchTarget / 2}, {200, Theme::TouchTarget})
            .Object();
    slot.AddComponent<HideManagerItem>().Label = "show-board";
    TutorialLabels::Anchor(slot, "show-board");
    Engine::Button& toggle = Theme::LinkButton(slot, "show board");
    toggle.Object().Name = "ShowBoard";
    toggle.Object().GetComponent<Engine::RectTransform>()->SizeDelta.x = 200;
    toggle.Bind([panel = Engine::Ref(&panel)] { panel->Toggle(); });
    panel.ToggleButton = toggle.Object();
    card.SetActive(false);
    toggle.Object().SetActive(false);
    return panel;
}

} // namespace

BoardFraming PlayScreen::Framing(int squares) {
    const float side = static_cast<float>(squares);
    const float pointsPerSquare = 2 * BoardHalf / side;
    // The camera shows at least the border's height, as the canvas shows at least the least height of the layout: the
    // board keeps its place among the controls on any window.
    return {.BorderX = (Theme::ReferenceSize.x / pointsPerSquare - side) / 2,
            .BorderY = (Theme::LeastHeight / pointsPerSquare - side) / 2,
            .Raise = BoardMiddle / pointsPerSquare};
}

PlayScreen PlayScreen::Build(SceneObject& parent, const std::string& boardScene) {
    PlayScreen parts;
    SceneObject& screen = Layout::Fill(parent, "Playscreen").Object();
    auto& stickers = screen.AddComponent<StickerManager>();

    Header(screen, parts);
    parts.Menu->Bind([] {
        if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
            manager->StackScreen(UIScreenManager::FindScreenByName("Menu"));
        }
    });
    auto& counters = screen.AddComponent<UIControllerGame>();
    counters.Color0 = Colors::Local;
    counters.Color1 = Colors::Other;
    const auto [lost1, extra1] =
        Counters(screen, "Counters1", BoardMiddle + BoardHalf + Spacing::Small + CounterHeight / 2);
    const auto [lost0, extra0] =
        Counters(screen, "Counters0", BoardMiddle - BoardHalf - Spacing::Small - CounterHeight / 2);
    counters.Pieces1Left = lost1;
    counters.Pieces1Right = extra1;
    counters.Pieces0Left = lost0;
    counters.Pieces0Right = extra0;
    // The controller shows the button and the tutorial its slot, each on its own.
    SceneObject& slot =
        Layout::Place(screen, "ExtraMoveSlot", {0.5f, 0.5f},
                      {0, BoardMiddle - BoardHalf - 2 * Spacing::Small - CounterHeight - Spacing::Large},
                      {150, Theme::TouchTarget})
            .Object();
    slot.AddComponent<HideManagerItem>().Label = "extra-move";
    Engine::Button& extra = Theme::OutlineButton(slot, "extra move");
    extra.Object().Name = "ExtraMove";
    extra.Object().GetComponent<Engine::RectTransform>()->SizeDelta.x = 150;
    counters.ButtonExtraMoves = extra;
    TutorialLabels::Blinking(slot, "extra-move");
    UIWinLose& panel = Result(screen);
    Controls(screen, parts, stickers, panel);
    counters.ConfirmText = screen.FindChild("Controls/Submit/Confirm/Label")->GetComponent<Engine::Label>();
    StickerPicker(screen, stickers);

    screen.AddComponent<HideManager>();
    screen.AddComponent<UIPlayscreen>();
    screen.AddComponent<ScreenWithScene>().Scene = boardScene;
    parts.Screen = screen.AddComponent<UIScreen>();
    return parts;
}
