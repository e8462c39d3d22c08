/*
 * Builds the interface out of scene objects, components and palette values, and hands back the
 * part a screen works with. Canvas makes the root; the other public functions hang a new object
 * under the parent they are given. They share a few private builders: Child and Filling set the
 * rectangle, Rounded gives a background, Text a label, Control a button with its tints, and
 * DialogCard a dimmed cover with a card on it. Siblings made later lie over earlier ones, so the
 * order of the calls decides what covers what.
 */
#include "app/theme/Widgets.h"

#include "app/theme/Art.h"
#include "app/theme/Palette.h"
#include "app/theme/Shapes.h"
#include "engine/core/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/graphics/TextLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "widgets/UIRotate.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <numbers>

namespace Theme {
namespace {

using Engine::SceneObject;
using Engine::Vec2;

/// Width of a widget that a screen has not placed yet: the reference width inside the margins.
constexpr float Width = ReferenceSize.x - 2 * Spacing::Margin;

// The object is added to the parent at once, as its last child. The reference stays good only as
// long as the object does, which belongs to the scene.
Engine::RectTransform& Child(SceneObject& parent, std::string name, Vec2 size) {
    auto& rect = parent.AddChild(std::move(name)).AddComponent<Engine::RectTransform>();
    rect.SizeDelta = size;
    return rect;
}

/// Stretched over its parent, `inset` points inside it on the left and right.
Engine::RectTransform& Filling(SceneObject& parent, std::string name, float inset = 0) {
    // Between stretched anchors SizeDelta is added to the parent's size, so it is negative for an
    // inset: 16 gives -32, and a label in a button 358 wide is 326 wide.
    Engine::RectTransform& rect = Child(parent, std::move(name), {-2 * inset, 0});
    rect.AnchorMin = Vec2(0);
    rect.AnchorMax = Vec2(1);
    return rect;
}

// Adds both halves of a rounded background: the picture holds the colour, and RoundedCorners on
// the same object finds that picture and gives it a sprite. Radius and stroke may still be changed
// afterwards, as OutlineButton does, because RoundedCorners compares them anew in each LateUpdate.
Engine::Picture& Rounded(SceneObject& object, Engine::Color color, float radius, float stroke = 0) {
    auto& picture = object.AddComponent<Engine::Picture>();
    picture.Color = color;
    auto& corners = object.AddComponent<RoundedCorners>();
    corners.Radius = radius;
    corners.Stroke = stroke;
    return picture;
}

/// Keeps a widget's height in a column or row, whatever its width.
void KeepHeight(SceneObject& object, float height) {
    // The -1 leaves the width to the layout; only the height is asked for.
    object.AddComponent<Engine::LayoutElement>().PreferredSize = {-1, height};
}

Engine::Label& Text(SceneObject& object, std::string_view text, float size, Engine::Color color,
                    Engine::FontWeight weight = Engine::FontWeight::Regular) {
    auto& label = object.AddComponent<Engine::Label>();
    label.Text = std::string(text);
    label.Style = {.Size = size, .Color = color, .Weight = weight};
    // Lets a press on the words through to the background they lie on, which is what a button or
    // field is pressed by.
    label.TakesPointer = false;
    return label;
}

// The targets are the graphics that the state tints; anything else on the object keeps its look
// while pressed or disabled. Their own colours stay in the graphics, so a caller may recolour a
// target later.
Engine::Button& Control(SceneObject& object, std::vector<Engine::Ref<Engine::Graphic>> targets) {
    auto& button = object.AddComponent<Engine::Button>();
    button.Targets = std::move(targets);
    button.Pressed = Colors::Pressed;
    button.Disabled = Colors::Disabled;
    return button;
}

// The common body of the primary, secondary and outline buttons. The object takes its first text
// as its name, and setting the label's text later does not rename it. Half of the 48 points of
// height as radius makes the ends round.
Engine::Button& TextButton(SceneObject& parent, std::string_view text, Engine::Color fill, Engine::Color ink) {
    SceneObject& object = Child(parent, std::string(text), {Width, TouchTarget}).Object();
    KeepHeight(object, TouchTarget);
    Engine::Picture& background = Rounded(object, fill, TouchTarget / 2);
    Engine::Label& label =
        Text(Filling(object, "Label", Spacing::Medium).Object(), text, TextSize::Body, ink, Engine::FontWeight::Bold);
    label.Horizontal = Engine::TextAlign::Center;
    label.Wrap = false;
    // The background stands first on purpose: PopupDialog recolours its buttons through the first
    // target.
    return Control(object, {background, label});
}

// The height is room for one line, a quarter more than the text size: 17 points of body text get
// 21.25. Longer text needs a layout or a screen that gives it more.
Engine::Label& Line(SceneObject& parent, std::string_view text, float size, Engine::Color color,
                    Engine::FontWeight weight) {
    return Text(Child(parent, "Label", {Width, size * 1.25f}).Object(), text, size, color, weight);
}

/// A cover over all of `parent` that dims it and takes the pointer, with a card in its middle whose column fits
/// its content. Hands back the card.
SceneObject& DialogCard(SceneObject& parent, std::string name, std::function<void()> onOutside = {}) {
    // The cover is the card's direct parent, which ModalMessage and PopupDialog rely on when they
    // put their component on it. Anything placed between the two would break them.
    Engine::RectTransform& cover = Filling(parent, std::move(name));
    cover.Object().AddComponent<Engine::Picture>().Color = {Colors::Ground.R, Colors::Ground.G, Colors::Ground.B,
                                                            0.75f};
    // Without a handler no button is made, and a tap beside the card simply ends at the cover's
    // picture.
    if (onOutside) {
        // Under the card, so that only a tap beside it gets here.
        SceneObject& outside = Filling(cover.Object(), "Outside").Object();
        outside.AddComponent<Engine::Picture>().Color = {0, 0, 0, 0};
        outside.AddComponent<Engine::Button>().Bind(std::move(onOutside));
    }
    // Made after the outside area, so that it lies over it. Its starting height of 96 points gives
    // way to the height of its content through FitHeight, and 24 points of padding on either side
    // leave 310 of its 358 points for what stands on it.
    Engine::Picture& card = Card(cover.Object());
    auto& column = card.Object().AddComponent<Engine::LayoutGroup>();
    column.Padding = {.Left = Spacing::Large, .Right = Spacing::Large, .Top = Spacing::Large, .Bottom = Spacing::Large};
    column.Spacing = Spacing::Medium;
    column.ExpandAcross = column.FitHeight = true;
    return card.Object();
}

// Starts out empty; the modal or popup that gets this label has its words put in later.
Engine::Label& DialogText(SceneObject& card) {
    Engine::Label& text = Body(card, "");
    text.Horizontal = Engine::TextAlign::Center;
    return text;
}

} // namespace

Engine::Canvas& Canvas(std::string name) {
    // Rich text's colour names take the palette's shades, which read on its dark ground.
    for (const auto& [colour, shade] :
         {std::pair{"white", Colors::Text}, std::pair{"grey", Colors::QuietText}, std::pair{"red", Colors::Bad},
          std::pair{"green", Colors::Good}, std::pair{"blue", Colors::Other}, std::pair{"yellow", Colors::Local}}) {
        // The names are set for rich text as a whole, not for this canvas. Each call sets the same
        // pairs, so making a further canvas changes nothing.
        Engine::RichText::NameColor(colour, shade);
    }
    // The root carries the rectangle, the canvas and the event system together; what a screen adds
    // goes under this object.
    SceneObject& root = Engine::Scene::Create(std::move(name));
    root.AddComponent<Engine::RectTransform>();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.ReferenceSize = ReferenceSize;
    canvas.LeastHeight = LeastHeight;
    canvas.MostAspect = WidestAspect;
    // Over the board's camera, whose depth is 0; its ground below it.
    canvas.Order = 1;
    root.AddComponent<Engine::EventSystem>();

    // The ground reaches past the canvas to the edges of any screen.
    SceneObject& ground = root.AddChild("Ground");
    ground.AddComponent<Engine::RectTransform>();
    auto& backdrop = ground.AddComponent<Engine::Canvas>();
    backdrop.ReferenceSize = ReferenceSize;
    backdrop.Order = -1;
    auto& colour = Filling(ground, "Colour").Object().AddComponent<Engine::Picture>();
    colour.Color = Colors::Ground;
    // The ground lies under everything, so it lets the pointer through and does not catch taps
    // meant for the board.
    colour.TakesPointer = false;
    return canvas;
}

Engine::Button& PrimaryButton(SceneObject& parent, std::string_view text) {
    return TextButton(parent, text, Colors::Local, Colors::OnLocal);
}

Engine::Button& SecondaryButton(SceneObject& parent, std::string_view text) {
    return TextButton(parent, text, Colors::Card, Colors::Text);
}

Engine::Button& OutlineButton(SceneObject& parent, std::string_view text) {
    // The fill becomes the outline's colour: once the stroke is set, the sprite is only a ring and
    // the inside stays clear.
    Engine::Button& button = TextButton(parent, text, Colors::Local, Colors::Local);
    // TextButton has put RoundedCorners on this object through Rounded, so the component is there
    // without a check.
    button.Object().GetComponent<RoundedCorners>()->Stroke = 2;
    return button;
}

Engine::Button& LinkButton(SceneObject& parent, std::string_view text) {
    SceneObject& object = Child(parent, std::string(text), {Width, TouchTarget}).Object();
    KeepHeight(object, TouchTarget);
    // Clear, but it takes the pointer over the whole touch target.
    auto& area = object.AddComponent<Engine::Picture>();
    area.Color = {0, 0, 0, 0};
    Engine::Label& label =
        Text(Filling(object, "Label").Object(), text, TextSize::Small + 1, Colors::Local, Engine::FontWeight::Bold);
    label.Horizontal = Engine::TextAlign::Center;
    label.Wrap = false;
    // Only the label is a target, since the clear area has nothing to show a tint on.
    return Control(object, {label});
}

Engine::Button& IconButton(SceneObject& parent, std::string_view icon) {
    // A square of 48 points with a radius of 24 is a circle; the icon takes half of it, 24 points
    // across.
    SceneObject& object = Child(parent, std::string(icon), Vec2(TouchTarget)).Object();
    object.AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(TouchTarget);
    Engine::Picture& background = Rounded(object, Colors::Card, TouchTarget / 2);
    Engine::Picture& picture = ArtPicture(object, icon, Vec2(TouchTarget / 2), Colors::Text);
    // A fixed name in place of the art's, so that the picture can be found whichever icon it
    // shows.
    picture.Object().Name = "Icon";
    return Control(object, {background, picture});
}

Engine::Button& PictureButton(SceneObject& parent, std::string_view art, float size) {
    SceneObject& object = Child(parent, std::string(art), Vec2(size)).Object();
    object.AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(size);
    // Clear, but it takes the pointer over the whole square.
    object.AddComponent<Engine::Picture>().Color = {0, 0, 0, 0};
    // The ring needs an object of its own, because the button's own picture is already the clear
    // area for the pointer. It is white, so that a tint shows in its true colour.
    Engine::Picture& ring = Rounded(Filling(object, "Ring").Object(), {1, 1, 1, 1}, size / 4, 3);
    ring.TakesPointer = false;
    // Leaves 8 points in all for the ring: at a size of 64 the drawing is 56 across, with 4 points
    // on each side for a ring 3 wide.
    ArtPicture(object, art, Vec2(size - Spacing::Small));
    Engine::Button& button = Control(object, {ring});
    // Clear until pressed or picked.
    button.Normal = {1, 1, 1, 0};
    return button;
}

// SetTone restyles this row later through its picture and the RoundedCorners beside it, so both
// have to stay on the row's own object.
Engine::Button& ListRow(SceneObject& parent, float height) {
    SceneObject& object = Child(parent, "Row", {Width, height}).Object();
    KeepHeight(object, height);
    Engine::Picture& background = Rounded(object, Colors::Card, CornerRadius);
    auto& row = object.AddComponent<Engine::LayoutGroup>();
    row.Direction = Engine::LayoutDirection::Row;
    row.Padding = {.Left = Spacing::Medium, .Right = Spacing::Medium};
    row.Spacing = Spacing::Medium;
    // Children start at the left and are centred in the height, so an avatar of 40 points in a row
    // of 64 has 12 above and below.
    row.ChildAlignment = {0, 0.5f};
    // The background is the only target, so labels, avatars and buttons on the row keep their
    // colours while it is pressed.
    return Control(object, {background});
}

// Two objects, a tile and the picture inside it. The picture is handed back, so code that needs
// the tile, such as for the parts SetTone takes, gets it as the parent of the picture's object.
Engine::Picture& Avatar(SceneObject& parent, float size) {
    SceneObject& tile = Child(parent, "Avatar", Vec2(size)).Object();
    tile.AddComponent<Engine::LayoutElement>().PreferredSize = Vec2(size);
    Rounded(tile, Colors::Square, size / 4).TakesPointer = false;
    constexpr float Inset = 0.8f;
    // With the inset of 0.8 a size of 40 gives a picture 32 across, 4 points inside the tile on
    // each side.
    auto& picture = Child(tile, "Picture", Vec2(size * Inset)).Object().AddComponent<Engine::Picture>();
    picture.PreservesAspect = true;
    picture.TakesPointer = false;
    // Until the player's own picture is there, or for good where there is none: a picture without a sprite would be
    // a white square.
    picture.Sprite = ArtSprite("avatar-none", static_cast<int>(3 * size));
    picture.Object().AddComponent<SharpArt>();
    return picture;
}

// The 96 points of height are only a start, for a screen or a layout to replace; DialogCard does
// so by fitting the content.
Engine::Picture& Card(SceneObject& parent) {
    return Rounded(Child(parent, "Card", {Width, 2 * TouchTarget}).Object(), Colors::Card, CornerRadius);
}

Engine::Picture& Callout(SceneObject& parent) {
    Engine::Picture& card = Card(parent);
    card.Object().Name = "Callout";
    // The edge is a second picture because a stroked sprite draws nothing but its ring: the card
    // below keeps the fill. Being made first, it lies under whatever is put on the card later.
    SceneObject& edge = Filling(card.Object(), "Edge").Object();
    // Keeps the edge stretched over the card when a layout is put on the card, instead of taking a
    // place among its rows.
    edge.AddComponent<Engine::LayoutElement>().IgnoresLayout = true;
    Rounded(edge, Colors::Local, CornerRadius, 2).TakesPointer = false;
    return card;
}

Engine::Label& Heading(SceneObject& parent, std::string_view text) {
    return Line(parent, text, TextSize::Heading, Colors::Text, Engine::FontWeight::Bold);
}

Engine::Label& Body(SceneObject& parent, std::string_view text) {
    return Line(parent, text, TextSize::Body, Colors::Text, Engine::FontWeight::Regular);
}

Engine::Label& Quiet(SceneObject& parent, std::string_view text) {
    return Line(parent, text, TextSize::Small, Colors::QuietText, Engine::FontWeight::Regular);
}

// The field has three layers: the rounded background that the pointer meets, a clipping area
// inside it, and the typed text and the placeholder, which share that area.
Engine::InputField& Field(SceneObject& parent, std::string_view placeholder) {
    SceneObject& object = Child(parent, "Field", {Width, TouchTarget}).Object();
    KeepHeight(object, TouchTarget);
    Rounded(object, Colors::Square, CornerRadius);
    auto& field = object.AddComponent<Engine::InputField>();
    field.CaretColor = Colors::Local;
    // Partly clear, so that the background still shows through a selection.
    field.SelectionColor = {Colors::Other.R, Colors::Other.G, Colors::Other.B, 0.45f};
    field.CaretWidth = 2;

    SceneObject& area = Filling(object, "Text Area", Spacing::Medium).Object();
    // Cuts off text longer than the field, 16 points before either end, so that it does not run
    // over the border.
    area.AddComponent<Engine::RectClip>();
    field.TextLabel = Text(Filling(area, "Text").Object(), "", TextSize::Body, Colors::Text);
    field.Placeholder = Text(Filling(area, "Placeholder").Object(), placeholder, TextSize::Body, Colors::QuietText);
    field.Placeholder->Wrap = false;
    return field;
}

// Three layers from bottom to top: the track, the amber cover for the on state, and the knob. The
// toggle gets the last two as OnMark and Knob; only the track is tinted while pressed.
Engine::Toggle& Switch(SceneObject& parent) {
    constexpr Vec2 Track{52, 32};
    constexpr float Inset = 3;
    SceneObject& object = Child(parent, "Switch", Track).Object();
    object.AddComponent<Engine::LayoutElement>().PreferredSize = Track;
    Engine::Picture& track = Rounded(object, Colors::Square, Track.y / 2);
    SceneObject& on = Filling(object, "On").Object();
    Rounded(on, Colors::Local, Track.y / 2).TakesPointer = false;
    // The track's height less the inset above and below: 32 - 2 * 3 makes a knob 26 across, and
    // half of that as radius makes it round.
    Engine::RectTransform& knob = Child(object, "Knob", Vec2(Track.y - 2 * Inset));
    knob.AnchoredPosition.x = Inset;
    Rounded(knob.Object(), Colors::Text, (Track.y - 2 * Inset) / 2).TakesPointer = false;

    auto& toggle = object.AddComponent<Engine::Toggle>();
    toggle.Targets = {track};
    toggle.Pressed = Colors::Pressed;
    toggle.Disabled = Colors::Disabled;
    toggle.OnMark = on;
    toggle.Knob = knob;
    return toggle;
}

// Makes two siblings under the parent, the clipped view and the bar beside it. Hiding or removing
// the view alone therefore leaves the bar where it is.
Engine::ScrollRect& ScrollList(SceneObject& parent) {
    SceneObject& view = Filling(parent, "Scroll List").Object();
    // Clear, but there for the pointer, so that a drag between rows scrolls too.
    view.AddComponent<Engine::Picture>().Color = {0, 0, 0, 0};
    view.AddComponent<Engine::RectClip>();
    auto& scroll = view.AddComponent<Engine::ScrollRect>();

    Engine::RectTransform& content = Child(view, "Content", Vec2(0));
    // Anchors and pivot all lie on the top edge, so the content takes the view's width and grows
    // downwards as FitHeight adds rows to its height.
    content.AnchorMin = {0, 1};
    content.AnchorMax = content.Pivot = Vec2(1);
    auto& column = content.Object().AddComponent<Engine::LayoutGroup>();
    column.Spacing = Spacing::Small;
    column.ExpandAcross = column.FitHeight = true;
    scroll.Content = content;

    // Beside the view, in the margin of the screen, where it crosses no text; the view would cut it off there.
    constexpr float BarWidth = 3;
    Engine::RectTransform& bar = Child(parent, "Bar", {BarWidth, 0});
    // The bar is a child of the parent, not of the view, so a layout on the parent must not count
    // it as one more item.
    bar.Object().AddComponent<Engine::LayoutElement>().IgnoresLayout = true;
    bar.AnchorMin = {1, 0};
    bar.AnchorMax = Vec2(1);
    bar.Pivot = {0.5f, 0.5f};
    // With the pivot in its middle, the bar's centre stands 8 points outside the right edge,
    // halfway across the margin of 16; at 3 points wide it reaches from 6.5 to 9.5.
    bar.AnchoredPosition.x = Spacing::Margin / 2;
    auto& scrollBar = bar.Object().AddComponent<Engine::ScrollBar>();
    Engine::RectTransform& handle = Filling(bar.Object(), "Handle");
    Engine::Picture& thumb = Rounded(handle.Object(), Colors::QuietText, BarWidth / 2);
    thumb.Color.A = 0.5f;
    thumb.TakesPointer = false;
    scrollBar.Handle = handle;
    scroll.Bar = scrollBar;
    return scroll;
}

SceneObject& Dialog(SceneObject& parent, std::string name, std::function<void()> onOutside) {
    return DialogCard(parent, std::move(name), std::move(onOutside));
}

UIModal& ModalMessage(SceneObject& parent) {
    SceneObject& card = DialogCard(parent, "Modal");
    // On the cover rather than the card, so that the component's object holds the dimming and the
    // card together.
    auto& modal = card.Parent()->AddComponent<UIModal>();
    // The column follows the order of these calls: first the text, then the button below it.
    modal.Text = DialogText(card);
    modal.OkButton = PrimaryButton(card, "OK");
    return modal;
}

UIToast& Toast(SceneObject& parent) {
    // Across the screen inside its margins, however wide the window.
    Engine::RectTransform& pill = Child(parent, "Toast", {-2 * Spacing::Margin, TouchTarget});
    pill.AnchorMin = {0, 0};
    pill.AnchorMax = {1, 0};
    // The pivot on the bottom edge makes ToastLift the height of the pill's underside: it reaches
    // from 96 to 144, and AboveToasts, at 160, leaves 16 points clear.
    pill.Pivot = {0.5f, 0};
    pill.AnchoredPosition.y = ToastLift;
    Rounded(pill.Object(), Colors::Square, TouchTarget / 2).TakesPointer = false;
    auto& group = pill.Object().AddComponent<Engine::CanvasGroup>();
    // Starts out invisible, and does not block input at any alpha as long as the line below
    // stands.
    group.Alpha = 0;
    group.Interactable = group.BlocksInput = false;
    Engine::Label& text =
        Text(Filling(pill.Object(), "Label", Spacing::Medium).Object(), "", TextSize::Small, Colors::Text);
    text.Horizontal = Engine::TextAlign::Center;
    // The longest of the texts take two lines, which the pill has room for.
    text.Wrap = true;
    auto& toast = pill.Object().AddComponent<UIToast>();
    toast.Text = text;
    return toast;
}

Popup& PopupDialog(SceneObject& parent) {
    SceneObject& card = DialogCard(parent, "Popup");
    auto& popup = card.Parent()->AddComponent<Popup>();
    popup.TextElement = DialogText(card);
    popup.Button1 = PrimaryButton(card, "Button1");
    popup.Button2 = SecondaryButton(card, "Button2");
    popup.Button3 = SecondaryButton(card, "Button3");
    // The card's own colour would hide them.
    popup.Button2->Targets.front()->Color = popup.Button3->Targets.front()->Color = Colors::Square;
    // Turned off only after their colours are set; a popup with a single button needs no more than
    // the first.
    popup.Button2->Object().SetActive(false);
    popup.Button3->Object().SetActive(false);
    return popup;
}

// The disc and the spinner are separate children, so that only the dots turn. Disc and dots let
// the pointer through, so the spinner by itself does not keep anyone from tapping what lies below.
UIWorking& BusySpinner(SceneObject& parent) {
    constexpr int Dots = 8;
    constexpr float Ring = TouchTarget;
    constexpr float Dot = 7;
    constexpr float TurnsPerSecond = 1;
    Engine::RectTransform& busy = Filling(parent, "Busy");
    auto& working = busy.Object().AddComponent<UIWorking>();
    // A disc keeps the dots readable over whatever lies under them, cards included.
    Rounded(Child(busy.Object(), "Disc", Vec2(Ring + 2 * Spacing::Medium)).Object(), Colors::Square,
            Ring / 2 + Spacing::Medium)
        .TakesPointer = false;
    SceneObject& spinner = Child(busy.Object(), "Spinner", Vec2(Ring)).Object();
    // 360 degrees times the turns per second, so one full turn takes a second.
    spinner.AddComponent<UIRotate>().Rotation.z = -360 * TurnsPerSecond;
    for (int dot = 0; dot < Dots; ++dot) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(dot) / Dots;
        Engine::RectTransform& place = Child(spinner, "Dot", Vec2(Dot));
        // The dots' centres lie on a circle of radius (48 - 7) / 2 = 20.5, so that their outer
        // edges just reach the ring's 48 points; dot 2, a quarter of the way round, lands at 0,
        // 20.5.
        place.AnchoredPosition = (Ring - Dot) / 2 * Vec2(std::cos(angle), std::sin(angle));
        // The dots fade behind the leading one, so that the ring reads as turning.
        const float alpha = static_cast<float>(dot + 1) / Dots;
        Rounded(place.Object(), {Colors::Local.R, Colors::Local.G, Colors::Local.B, alpha}, Dot / 2).TakesPointer =
            false;
    }
    working.Icon = spinner;
    working.SceneObjects = {busy.Object()};
    // Fades in, so that a wait too short to notice does not flash the disc.
    auto& look = busy.Object().AddComponent<Engine::CanvasGroup>();
    auto& animator = busy.Object().AddComponent<Engine::Animator>();
    // Acts only when the wait begins and ignores the name it is given. The reference is checked
    // first, since the group may be gone by the time this runs.
    animator.Play = [look = Engine::Ref(look)](const std::string&, bool isBusy) {
        if (look && isBusy) {
            // Ends a fade left over from an earlier wait, which would otherwise go on writing the
            // same alpha.
            Engine::Tween::StopAll(*look);
            look->Alpha = 0;
            // The ease starts slowly: halfway through, after 0.15 seconds, the alpha is only 0.5
            // cubed, or 0.125.
            Engine::Tween::Property(*look, &Engine::CanvasGroup::Alpha, 1, 0.3f, Engine::Ease::CubicIn);
        }
    };
    working.Animator = animator;
    working.AnimatorBoolName = "Busy";
    return working;
}

// Has to be made after whatever it is to cover, since it lies only over the siblings before it.
Engine::CanvasGroup& FadeOverlay(SceneObject& parent) {
    SceneObject& cover = Filling(parent, "Fade").Object();
    cover.AddComponent<Engine::Picture>().Color = Colors::Ground;
    auto& group = cover.AddComponent<Engine::CanvasGroup>();
    group.Alpha = 0;
    // The cover's picture spans the whole parent, so without this it could swallow taps while it
    // is still clear. Code that fades it in has to set this itself if input should stop meanwhile.
    group.BlocksInput = false;
    return group;
}

} // namespace Theme
