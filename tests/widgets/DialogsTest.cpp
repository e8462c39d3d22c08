/*
 * Drives the modal, toast, popup and busy indicator with simulated taps, messages and frames, and
 * checks what the user would see. Clicks and callbacks go to one shared journal, so a single
 * string shows both what ran and in which order. Taking the journal empties it, so each check
 * covers only what came after the last one. Components are wired by hand, and a frame is run
 * before they are used.
 */
#include "engine/core/Errors.h"
#include "engine/core/Promises.h"
#include "engine/ui/Picture.h"
#include "kit/QxMessenger.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "widgets/Popup.h"
#include "widgets/UIModal.h"
#include "widgets/UIToast.h"
#include "widgets/UIWorking.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

class Dialogs : public InterfaceTest {
protected:
    /// A button that fills `size` at `position` and notes its clicks.
    Button& AddButton(SceneObject& parent, std::string name, Vec2 size, Vec2 position = Vec2(0)) {
        SceneObject& object = AddRect(parent, std::move(name), size, position).Object();
        object.AddComponent<Picture>();
        // The label is as large as the button, so it must let the pointer through to it.
        AddRect(object, "Label", size).Object().AddComponent<Label>().TakesPointer = false;
        auto& button = object.AddComponent<Button>();
        // Reads the name back from the object because `name` has been moved from by now.
        connections.push_back(button.Clicked.Connect(journal.Noting(object.Name)));
        return button;
    }

    // Declared before `connections`, so it is destroyed after them.
    Journal journal;
    std::vector<Connection> connections;
};

} // namespace

TEST_F(Dialogs, AModalTakesTheClicksUnderItUntilOk) {
    AddButton(canvas->Object(), "under", {200, 100});
    SceneObject& cover = AddRect(canvas->Object(), "Modal", {390, 780}).Object();
    cover.AddComponent<Picture>();
    auto& modal = cover.AddComponent<UIModal>();
    modal.Text = AddRect(cover, "Text", {300, 40}, {0, 100}).Object().AddComponent<Label>();
    modal.OkButton = AddButton(cover, "ok", {100, 48}, {0, -100});
    Frame();
    EXPECT_FALSE(cover.IsActive());

    modal.Show("first", journal.Noting("first callback"));
    QxMessenger::Broadcast<std::string>("ui.model.show", "second");
    // Replaces the two texts before it, so the callback given with "first" is never run. The note
    // tells whether the cover is still active when the callback runs.
    modal.Show("third", [&] { journal.Note(cover.IsActive() ? "shown" : "hidden"); });
    Frame();
    EXPECT_EQ(modal.Text->Text, "third");
    Tap(At({0, 0}));
    EXPECT_EQ(journal.Take(), "");

    // The click is noted first, then the callback finds the cover already inactive: "ok hidden".
    // The next tap on the middle reaches the button below.
    Tap(At({0, -100}));
    EXPECT_EQ(journal.Take(), "ok hidden");
    Tap(At({0, 0}));
    EXPECT_EQ(journal.Take(), "under");
}

TEST_F(Dialogs, ToastsShowOneAfterAnotherForTheirDuration) {
    SceneObject& object = AddRect(canvas->Object(), "Toast", {300, 48}).Object();
    auto& group = object.AddComponent<CanvasGroup>();
    group.Alpha = 0;
    auto& toast = object.AddComponent<UIToast>();
    toast.Text = object.AddComponent<Label>();
    toast.Duration = 1;
    Frame();

    toast.Show("saved");
    toast.Show("saved");
    toast.Show("");
    QxMessenger::Broadcast<std::string>("toast", "sent");
    // The second "saved" is dropped because one is already waiting, and the empty text is dropped
    // too, so four requests leave two.
    EXPECT_THAT(toast.Waiting(), testing::ElementsAre("saved", "sent"));
    Frame();
    EXPECT_EQ(toast.Text->Text, "saved");
    // The text on screen is not queued again; once it is gone, it may be.
    toast.Show("saved");
    Frames(16);
    EXPECT_FLOAT_EQ(group.Alpha, 1);
    EXPECT_EQ(toast.Text->Text, "saved");
    // The next text follows a frame after the fade-out began.
    Frames(45);
    EXPECT_EQ(toast.Text->Text, "sent");
    // Accepted this time, since "sent" is on screen. That text must stay for 50 more frames and
    // give way by the 65th.
    toast.Show("saved");
    Frames(50);
    EXPECT_EQ(toast.Text->Text, "sent");
    Frames(15);
    EXPECT_EQ(toast.Text->Text, "saved");
    Frames(80);
    EXPECT_EQ(toast.Text->Text, "");
    EXPECT_FLOAT_EQ(group.Alpha, 0);
}

TEST_F(Dialogs, APopupRunsTheActionOfTheButtonClicked) {
    SceneObject& object = AddRect(canvas->Object(), "Popup", {390, 780}).Object();
    auto& popup = object.AddComponent<Popup>();
    popup.TextElement = AddRect(object, "Text", {300, 100}, {0, 200}).Object().AddComponent<Label>();
    popup.Button1 = AddButton(object, "one", {300, 48}, {0, 0});
    popup.Button2 = AddButton(object, "two", {300, 48}, {0, -60});
    popup.Button3 = AddButton(object, "three", {300, 48}, {0, -120});
    popup.Button2->Object().SetActive(false);
    popup.Button3->Object().SetActive(false);
    Frame();

    // A third button without a second is refused, and so is an action for a button that has no
    // text. Both calls throw before anything is written, so the text stays empty.
    EXPECT_THROW(popup.Setup("Head", "body", "yes", {}, std::nullopt, {}, "maybe", {}), ArgumentError);
    EXPECT_THROW(popup.Setup("Head", "body", "yes", {}, std::nullopt, journal.Noting("x")), ArgumentError);
    EXPECT_EQ(popup.TextElement->Text, "");

    popup.Setup("Play ranked?", "Ratings change.", "yes", journal.Noting("yes"), "no", journal.Noting("no"));
    EXPECT_EQ(popup.TextElement->Text, "<b>Play ranked?</b><br>Ratings change.");
    EXPECT_EQ(popup.Button1->Object().GetComponentsInChildren<Label>()[0]->Text, "yes");
    EXPECT_EQ(popup.Button2->Object().GetComponentsInChildren<Label>()[0]->Text, "no");
    EXPECT_FALSE(popup.Button3->Object().IsActive());
    Frame();
    // The popup stays usable after a click, so the second tap still runs "yes". Button three is
    // inactive and has no action: tapping its place or calling OnClick3 directly does nothing.
    Tap(At({0, -60}));
    Tap(At({0, 0}));
    Tap(At({0, -120}));
    popup.OnClick3();
    EXPECT_EQ(journal.Take(), "two no one yes");
}

TEST_F(Dialogs, TheBusyIndicatorIsOnUntilEveryWatchedPromiseHasSettled) {
    std::vector<std::string> unhandled;
    // The handler writes to `unhandled`, which is declared first so that it outlives the
    // connection.
    const Connection hearing = Promises::OnUnhandledRejection().Connect(
        [&](const Failure& failure) { unhandled.push_back(failure.Message()); });
    SceneObject& object = Scene::Create("Busy");
    SceneObject& shown = object.AddChild("Shown");
    auto& working = object.AddComponent<UIWorking>();
    working.Icon = object.AddChild("Icon");
    working.SceneObjects = {shown};
    auto& animator = object.AddComponent<Animator>();
    // Notes each switch sent to the animator. The journal ends as "Busy on Busy off", so two
    // promises cause one switch each way and the idle first frame causes none.
    animator.Play = [&](const std::string& name, bool value) { journal.Note(name + (value ? " on" : " off")); };
    working.Animator = animator;
    working.AnimatorBoolName = "Busy";
    Frame();
    EXPECT_FALSE(shown.IsActive());

    const Promise<int> request;
    const Promise<> other;
    std::string failed;
    UIWorking::Watch(request).Done();
    UIWorking::Watch(other).Catch([&](const Failure& failure) { failed = failure.Message(); }).Done();
    Frame();
    EXPECT_EQ(working.stacks, 2);
    EXPECT_TRUE(animator.GetBool("Busy"));
    EXPECT_TRUE(shown.IsActive());
    EXPECT_TRUE(working.Icon->IsActive());

    other.Reject(Failure(std::runtime_error("offline")));
    // One of the two has failed, but `request` is still pending, so the indicator must stay on.
    EXPECT_TRUE(working.IsWorking());
    request.Resolve(7);
    Frame();
    EXPECT_EQ(working.stacks, 0);
    EXPECT_FALSE(shown.IsActive());
    EXPECT_FALSE(working.Icon->IsActive());
    EXPECT_EQ(failed, "offline");
    EXPECT_EQ(journal.Take(), "Busy on Busy off");
    EXPECT_THAT(unhandled, testing::ElementsAre("offline", "offline"));
}
