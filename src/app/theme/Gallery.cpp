/*
 * Registers a scene that shows the theme's widgets together, with sample data and no game behind
 * them. Build lays out one page under the canvas: text, buttons, switches, a card, fields and a
 * scrolling list. It then adds the dialogs to the root and gives DialogSamples refs to them and to
 * the three buttons that open them. From then on DialogSamples reacts to the clicks.
 */
#include "app/theme/Gallery.h"

#include "app/theme/Palette.h"
#include "app/theme/Widgets.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <fmt/core.h>

namespace Theme::Gallery {
namespace {

using Engine::SceneObject;

/// Opens the dialogs from the gallery's buttons, so that each can be looked at.
class DialogSamples : public Engine::Component {
public:
    // All six refs are used unchecked in OnEnable and Start, so Build has to fill them before
    // either runs.
    Engine::Ref<Engine::Button> ModalButton;
    Engine::Ref<Engine::Button> ToastButton;
    Engine::Ref<Engine::Button> PopupButton;
    Engine::Ref<UIModal> Modal;
    Engine::Ref<UIToast> ToastSample;
    Engine::Ref<Popup> PopupSample;

private:
    static constexpr float BusySeconds = 3;

    void OnEnable() override {
        modalClicked = ModalButton->Clicked.Connect(
            [this] { Modal->Show("The connection was lost. Your turn is kept and sent once it is back."); });
        toastClicked = ToastButton->Clicked.Connect([this] {
            // Two in a row, to show what becomes of a second message while the first is still up.
            ToastSample->Show("Turn sent.");
            ToastSample->Show("Anna has 23 hours left.");
        });
        popupClicked = PopupButton->Clicked.Connect([this] { PopupSample->Object().SetActive(true); });
    }

    void Start() override {
        // Holds its own copy of the ref, so the popup's buttons can keep it after Start has
        // returned.
        const auto close = [popup = PopupSample] { popup->Object().SetActive(false); };
        // Playing ranked waits a while, to show the busy spinner.
        const auto play = [this, close] {
            close();
            // Runs on this component, which sits on the root, and not on the popup, which has just
            // been switched off.
            StartRoutine(Wait());
        };
        PopupSample->Setup("Play ranked?", "Your rating goes up or down with the result.", "play ranked", play,
                           "not now", close);
        // Set up once and then hidden; the popup button only switches it on again.
        PopupSample->Object().SetActive(false);
    }

    // Hands UIWorking a promise that stays open for three seconds. Resolving it is what ends the
    // wait, so that step must not be skipped.
    Engine::Routine Wait() {
        const Engine::Promise<> waiting = UIWorking::Watch(Engine::Promise<>("gallery wait"));
        co_yield Engine::WaitSeconds{BusySeconds};
        waiting.Resolve();
    }

    Engine::Connection modalClicked;
    Engine::Connection toastClicked;
    Engine::Connection popupClicked;
};

/// Buttons that share a row equally.
Engine::Button& Shared(Engine::Button& button) {
    // The button must already have a layout element, as this is used unchecked. With no preferred
    // width and equal flexible shares, captions do not count: 300 points left after the gaps give
    // three buttons 100 each.
    auto& element = *button.Object().GetComponent<Engine::LayoutElement>();
    element.PreferredSize.x = 0;
    element.Flexible = 1;
    return button;
}

// Gives a row or column the gallery's usual spacing and alignment; callers change what they need
// on the group it returns.
Engine::LayoutGroup& Group(SceneObject& object, Engine::LayoutDirection direction) {
    auto& group = object.AddComponent<Engine::LayoutGroup>();
    group.Direction = direction;
    group.Spacing = Spacing::Medium;
    group.ChildAlignment = {0, 0.5f};
    return group;
}

void Build() {
    SceneObject& root = Canvas("Gallery").Object();
    auto& page = root.AddChild("Page").AddComponent<Engine::RectTransform>();
    // Anchors at the corners tie the page to the whole canvas, whatever the window's size.
    page.AnchorMin = Engine::Vec2(0);
    page.AnchorMax = Engine::Vec2(1);
    Engine::LayoutGroup& column = Group(page.Object(), Engine::LayoutDirection::Column);
    column.Padding = {
        .Left = Spacing::Margin, .Right = Spacing::Margin, .Top = Spacing::Large, .Bottom = Spacing::Margin};
    column.Spacing = Spacing::Small;
    column.ExpandAcross = true;
    SceneObject& top = page.Object();

    Heading(top, "Widgets");
    Body(top, "Buttons <b>in their states</b>: <color=#5FD3A0>ready</color> to press, and the last "
              "<color=#FF7A7A>disabled</color>.");
    PrimaryButton(top, "confirm");
    SecondaryButton(top, "rematch");
    PrimaryButton(top, "extra move").Interactable = false;

    SceneObject& icons = top.AddChild("Icons");
    icons.AddComponent<Engine::RectTransform>();
    Group(icons, Engine::LayoutDirection::Row).FitHeight = true;
    IconButton(icons, "icon-menu");
    IconButton(icons, "icon-undo").Interactable = false;
    // One switch on and one left as it is built, so that both looks can be compared.
    Switch(icons).SetOn(true);
    Switch(icons);

    Engine::Picture& card = Card(top);
    Engine::LayoutGroup& inside = Group(card.Object(), Engine::LayoutDirection::Column);
    inside.Padding = {
        .Left = Spacing::Medium, .Right = Spacing::Medium, .Top = Spacing::Small, .Bottom = Spacing::Small};
    inside.Spacing = 0;
    inside.ExpandAcross = inside.FitHeight = true;
    // A name too long for the card, kept on one line to show how it is cut or runs on. With rich
    // text off, any markup in a name would appear as plain characters.
    Engine::Label& name = Body(card.Object(), "Bartholomew Maximilian Fitzgerald-Hawthorne, the Unbeaten");
    name.IsRich = false;
    name.Wrap = false;
    name.Style.Weight = Engine::FontWeight::Bold;
    Quiet(card.Object(), "rating: 1488");

    SceneObject& dialogs = top.AddChild("Dialogs");
    dialogs.AddComponent<Engine::RectTransform>();
    Group(dialogs, Engine::LayoutDirection::Row).FitHeight = true;
    auto& samples = root.AddComponent<DialogSamples>();
    samples.ModalButton = Shared(SecondaryButton(dialogs, "modal"));
    samples.ToastButton = Shared(SecondaryButton(dialogs, "toast"));
    samples.PopupButton = Shared(SecondaryButton(dialogs, "popup"));

    Field(top, "Name");
    Field(top, "Password").IsPassword = true;

    SceneObject& list = top.AddChild("List");
    list.AddComponent<Engine::RectTransform>();
    auto& room = list.AddComponent<Engine::LayoutElement>();
    // The list takes the height that the rest of the page leaves, instead of asking for that of
    // its twenty rows, which scroll inside it.
    room.Flexible = 1;
    room.PreferredSize.y = 0;
    Engine::ScrollRect& scroll = ScrollList(list);
    for (int game = 1; game <= 20; ++game) {
        SecondaryButton(scroll.Content->Object(), fmt::format("Game {}", game));
    }

    // Over the page, in the order they stack.
    BusySpinner(root);
    // Added to the root and not to the page, so the page's column does not lay them out.
    samples.ToastSample = Toast(root);
    samples.PopupSample = PopupDialog(root);
    samples.Modal = ModalMessage(root);
}

} // namespace

// Only makes the scene known by its name, so call it before that scene is asked for; the widgets
// come into being when Build runs.
void Register() {
    Engine::Scene::Register(SceneName, Build);
}

} // namespace Theme::Gallery
