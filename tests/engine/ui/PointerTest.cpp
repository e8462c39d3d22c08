/*
 * Checks which control a press reaches and when that press counts as a click. The fixture's
 * buttons append their object's name to one string, so a test reads both the order and the number
 * of clicks from it. That string is never cleared within a test, and a later expectation therefore
 * repeats the earlier clicks. Input comes from the mouse or a finger, and frames are run so that
 * the interface can take it in and tints can settle.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Toggle.h"
#include "support/InterfaceTest.h"

using namespace Engine;

namespace {

class Pointers : public InterfaceTest {
protected:
    /// A button of `size` points at `position`, that counts its clicks.
    Button& AddButton(SceneObject& parent, Vec2 size, Vec2 position = Vec2(0)) {
        SceneObject& object = AddRect(parent, "button", size, position).Object();
        auto& picture = object.AddComponent<Picture>();
        auto& button = object.AddComponent<Button>();
        button.Targets = {picture};
        button.Pressed = Colors::Gray;
        // The name is read at the time of the click, not here, so a test may rename the object
        // after the button is made.
        clicks.push_back(button.Clicked.Connect([this, &object] { clicked += object.Name + ";"; }));
        return button;
    }

    std::string clicked;
    std::vector<Connection> clicks;
};

} // namespace

TEST_F(Pointers, ClickOnlyTheTopmostButtonAndNotThroughACover) {
    // The buttons share a centre, and the later sibling lies in front. It reaches 25 points to
    // each side and the one below it 50, so x = 40 hits the lower one and x = 80 neither.
    Button& under = AddButton(canvas->Object(), {100, 48});
    under.Object().Name = "under";
    Button& over = AddButton(canvas->Object(), {50, 48});
    over.Object().Name = "over";

    Tap(At({0, 0}));
    Tap(At({40, 0}));
    Tap(At({80, 0}));
    EXPECT_EQ(clicked, "over;under;");

    // A modal's cover takes the pointer, and nothing under it hears of it.
    auto& cover = AddRect(canvas->Object(), "modal", {390, 780}).Object().AddComponent<Picture>();
    // Full transparency does not let the pointer through; the picture still covers what is under
    // it.
    cover.Color = {0, 0, 0, 0};
    Tap(At({0, 0}));
    EXPECT_EQ(clicked, "over;under;");

    // Unless it lets the pointer through, as a fading overlay does once it is done.
    auto& group = cover.Object().AddComponent<CanvasGroup>();
    group.BlocksInput = false;
    Tap(At({0, 0}));
    EXPECT_EQ(clicked, "over;under;over;");
}

TEST_F(Pointers, ClickOnlyWhenLetGoOverTheButtonWithoutADrag) {
    Button& button = AddButton(canvas->Object(), {100, 48});
    Press(At({0, 0}));
    Frames(10);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.Targets[0]->Tint, Colors::Gray);
    // Six points are too short a way to count as a drag, so the click stands.
    MoveTo(At({6, 0}));
    Release();
    EXPECT_EQ(clicked, "button;");

    Press(At({0, 0}));
    MoveTo(At({200, 0}));
    // Back over the button, but the press was given up as a drag and does not return.
    MoveTo(At({0, 0}));
    EXPECT_FALSE(button.IsPressed());
    Release();
    // Both ends lie on the button, yet 30 points make it a drag and not a click.
    Drag(At({-40, 0}), At({-10, 0}));
    EXPECT_EQ(clicked, "button;");

    Press(At({0, 0}));
    // The move and the release arrive with no frame between them, so the release has to be judged
    // at the new position, which is off the button.
    Input::Inject(MouseMove{At({0, 100})});
    Input::Inject(KeyUp{Key::Mouse0});
    Frames(2);
    EXPECT_EQ(clicked, "button;");
}

TEST_F(Pointers, LeaveDisabledButtonsAloneAndShowThemSo) {
    Button& button = AddButton(canvas->Object(), {100, 48});
    button.Disabled = {1, 1, 1, 0.4f};
    auto& group = canvas->Object().AddComponent<CanvasGroup>();
    group.Interactable = false;
    Tap(At({0, 0}));
    // A click made from code is refused too while a group above the button is not interactable.
    button.Click();
    Frames(10);
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(button.Targets[0]->Tint, button.Disabled);

    group.Interactable = true;
    Frames(10);
    EXPECT_EQ(button.Targets[0]->Tint, Colors::White);
    button.Click();
    EXPECT_EQ(clicked, "button;");
}

TEST_F(Pointers, ReachTheCanvasInFrontFirstAndFingersAsWellAsTheMouse) {
    SceneObject& front = Scene::Create("front");
    front.AddComponent<RectTransform>();
    auto& frontCanvas = front.AddComponent<Canvas>();
    // The same reference size as the fixture's canvas, so both buttons lie at the same place on
    // the screen.
    frontCanvas.ReferenceSize = {390, 780};
    frontCanvas.Order = 1;
    AddButton(front, {100, 48}).Object().Name = "front";
    AddButton(canvas->Object(), {100, 48}).Object().Name = "back";

    Input::Inject(Touch{.Finger = 3, .Position = At({0, 0}), .Phase = TouchPhase::Began});
    Frame();
    Input::Inject(Touch{.Finger = 3, .Position = At({0, 0}), .Phase = TouchPhase::Ended});
    Frame();
    // With the front canvas disabled, the same point reaches the button behind it.
    frontCanvas.SetEnabled(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicked, "front;back;");
}

TEST_F(Pointers, FlipTogglesOnEveryClick) {
    SceneObject& object = AddRect(canvas->Object(), "toggle", {52, 32}).Object();
    object.AddComponent<Picture>();
    auto& toggle = object.AddComponent<Toggle>();
    SceneObject& mark = AddRect(object, "mark", {52, 32}).Object();
    RectTransform& knob = AddRect(object, "knob", {28, 28}, {2, 0});
    toggle.OnMark = mark;
    toggle.Knob = knob;
    std::vector<bool> heard;
    const Connection listening = toggle.Changed.Connect([&](bool on) { heard.push_back(on); });
    // The toggle shows its state, here off, once a frame has run.
    Frame();
    EXPECT_FALSE(mark.IsActive());

    Tap(At({0, 0}));
    EXPECT_TRUE(toggle.IsOn() && mark.IsActive());
    EXPECT_EQ(knob.AnchorMin.x, 1);
    // The knob keeps its gap of 2 points but measures it from the right edge, so the sign turns.
    EXPECT_EQ(knob.AnchoredPosition.x, -2);
    Tap(At({0, 0}));
    // Setting the state that the toggle already has reports nothing, which is why two changes are
    // heard and not three.
    toggle.SetOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(knob.AnchoredPosition.x, 2);
}
