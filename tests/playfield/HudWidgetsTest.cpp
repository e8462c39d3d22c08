/*
 * Checks the parts that switch objects on the playing screen on and off: hiding by label, the
 * button that wants an opponent, and the extra scene a screen brings along. The tests build their
 * objects by hand, change one condition and then look at what is shown. Hiding and scene loading
 * are read after a `Frame()`, because the components catch up there, while the opponent check acts
 * the moment it is enabled and is read at once. A piece has a say in its own visibility too, so
 * the second test sets label hiding against leaving the game and against a running move.
 */
#include "engine/ui/Button.h"
#include "playfield/Data.h"
#include "playfield/DeactivateIfNoOpponent.h"
#include "playfield/HideManager.h"
#include "playfield/Piece.h"
#include "playfield/ScreenWithScene.h"
#include "support/EngineTest.h"
#include "widgets/UIScreen.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class HudWidgets : public EngineTest {
protected:
    static Engine::Ref<HideManagerItem> Labelled(const std::string& label) {
        const Engine::Ref<HideManagerItem> item = Spawn<HideManagerItem>();
        item->Label = label;
        return item;
    }

    // The item is left without a label here. The piece itself is expected to fill it in from
    // `IsPlayer0`, so a frame has to pass before the label can be relied on.
    static Engine::Ref<Piece> PieceOf(bool isPlayer0) {
        Engine::SceneObject& object = Engine::Scene::Create("piece");
        object.AddComponent<Piece>().IsPlayer0 = isPlayer0;
        object.AddComponent<HideManagerItem>();
        return object.GetComponent<Piece>();
    }

    static bool IsShown(const Engine::Component& component) { return component.Object().IsActive(); }
};

} // namespace

TEST_F(HudWidgets, HidesLabelledObjectsUntilTheirLabelIsShownOrClearedAndNamesPiecesBySide) {
    const Engine::Ref<HideManager> hide = Spawn<HideManager>();
    const Engine::Ref<HideManagerItem> undo = Labelled("undo");
    const Engine::Ref<HideManagerItem> unlabelled = Labelled("");
    const Engine::Ref<Piece> mine = PieceOf(true);
    const Engine::Ref<Piece> theirs = PieceOf(false);
    // Both pieces get their labels by the end of this frame: `IsPlayer0` true gives "piece0" and
    // false gives "piece1". Hiding "piece1" below depends on that.
    Frame();
    EXPECT_EQ(mine->Object().GetComponent<HideManagerItem>()->Label, "piece0");
    EXPECT_EQ(theirs->Object().GetComponent<HideManagerItem>()->Label, "piece1");

    hide->Set("undo", true);
    // The repeat is deliberate. Hiding is a state of the label and not a count, so the single
    // `Set("undo", false)` further down must undo both calls.
    hide->Set("undo", true);
    hide->Set("piece1", true);
    // An unlabelled item would match this label if the two were simply compared, so the empty one
    // must be treated as no label at all.
    hide->Set("", true);
    Frame();
    EXPECT_FALSE(IsShown(*undo));
    EXPECT_FALSE(IsShown(*theirs));
    EXPECT_TRUE(IsShown(*mine));
    EXPECT_TRUE(IsShown(*unlabelled)) << "an empty label is never hidden";

    hide->Set("undo", false);
    Frame();
    EXPECT_TRUE(IsShown(*undo)) << "hidden twice, shown once";
    EXPECT_FALSE(hide->IsHidden("undo"));
    // "piece1" was never set back to shown, so only clearing everything can bring the other side's
    // piece back.
    hide->Clear();
    Frame();
    EXPECT_TRUE(IsShown(*theirs));
}

TEST_F(HudWidgets, APieceOutOfTheGameStaysHiddenAndAMovingOneIsLeftToItsAnimation) {
    const Engine::Ref<HideManager> hide = Spawn<HideManager>();
    const Engine::Ref<Piece> out = PieceOf(true);
    const Engine::Ref<Piece> moving = PieceOf(true);
    Frame();
    // Even with both times at zero the piece still needs a moment to shrink away, so a full second
    // (20 frames of 0.05) passes before it is expected to be hidden and at rest.
    out->AnimateTo({0, -1}, {0, -1, 0}, true, 0, 0);
    Frames(20, 0.05);
    ASSERT_FALSE(IsShown(*out));
    ASSERT_FALSE(out->IsAnimating);

    // Both pieces belong to player 0 and share this label, so from here on only their own state
    // can tell them apart.
    hide->Set("piece0", true);
    moving->AnimateTo({1, 0}, {1, 0, 0}, false, 0, 0.5f);
    Frame();
    EXPECT_TRUE(IsShown(*moving)) << "switched off half-way, it would never end its move";
    // This second outlasts the move of 0.5 seconds. Once the piece is at rest on its new square,
    // the label's hiding applies to it after all.
    Frames(20, 0.05);
    EXPECT_FALSE(moving->IsAnimating);
    EXPECT_EQ(moving->Pos, (Vector2i{1, 0}));
    EXPECT_FALSE(IsShown(*moving));

    // Clearing lifts the hiding from both pieces, but the one out of the game must not reappear:
    // its absence comes from `IsInGame` and not from the label.
    hide->Clear();
    Frame();
    EXPECT_TRUE(IsShown(*moving));
    EXPECT_FALSE(IsShown(*out));
    EXPECT_FALSE(out->IsInGame);
}

TEST_F(HudWidgets, AButtonNeedsTwoSeatedPlayersAndAMatchStillOn) {
    Engine::SceneObject& object = Engine::Scene::Create("nudge");
    const Engine::Ref<Engine::Button> button = object.AddComponent<Engine::Button>();
    const Engine::Ref<DeactivateIfNoOpponent> check = object.AddComponent<DeactivateIfNoOpponent>();
    Frame();
    // Set by hand while no `Data` exists. If the check decided anything without a match, switching
    // it off and on would be its chance to overwrite this value.
    button->Interactable = false;
    check->SetEnabled(false);
    check->SetEnabled(true);
    EXPECT_FALSE(button->Interactable) << "without an open match it is left alone";

    const Engine::Ref<Data> data = Spawn<Data>();
    using Ids = std::vector<std::optional<std::string>>;
    // `Players` holds one id per seat. An empty string and a missing id both count as an empty
    // seat, and a short list as seats not there. {"a", ""} therefore gives false, while {"a", "b",
    // ""} gives true because two seats are filled.
    struct Case {
        Ids Players;
        bool IsFinished;
        bool Expected;
    };
    const Case cases[] = {
        {{"a", "b"}, false, true}, {{"a", ""}, false, false},     {{"a", std::nullopt}, false, false},
        {{"", "b"}, false, false}, {{"a"}, false, false},         {{}, false, false},
        {{"a", "b"}, true, false}, {{"a", "b", ""}, false, true},
    };
    for (const Case& c : cases) {
        data->TovaroGameState.Players.clear();
        for (const auto& id : c.Players) {
            data->TovaroGameState.Players.push_back({.Id = id});
        }
        data->TovaroRunningGame = Tovaro::RunningGame{.IsFinished = c.IsFinished};
        // Starting from the opposite of the expected value makes a check that does nothing fail in
        // every case.
        button->Interactable = !c.Expected;
        check->SetEnabled(false);
        check->SetEnabled(true);
        EXPECT_EQ(button->Interactable, c.Expected) << c.Players.size() << " players, finished " << c.IsFinished;
    }
    // One player alone would switch the button off, but the component is not enabled again here,
    // so the true left by the last case has to survive the frame.
    data->TovaroGameState.Players = {{.Id = "a"}};
    Frame();
    EXPECT_TRUE(button->Interactable) << "it looks only when enabled";
}

TEST_F(HudWidgets, AScreensSceneIsLoadedOncePerShowingAndGoesWhenTheScreenHides) {
    // `built` counts how often the scene was made, and the tag tells whether its object is still
    // there. Both are needed: the count alone would miss an overlay left behind after `Hide()`.
    int built = 0;
    Engine::Scene::Register("chat-overlay", [&] {
        ++built;
        Engine::Scene::Create("overlay").Tag = "overlay";
    });
    Engine::SceneObject& screenObject = Engine::Scene::Create("Chat");
    UIScreen& screen = screenObject.AddComponent<UIScreen>();
    screenObject.AddChild("scene").AddComponent<ScreenWithScene>().Scene = "chat-overlay";

    screen.Show();
    // A second `Show()` without a `Hide()` between them is still the same showing, so the count
    // must stay at 1. After the `Hide()` below, the next `Show()` builds the scene anew and makes
    // it 2.
    screen.Show();
    Frame();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(Engine::Scene::FindWithTag("overlay"));
    screen.Hide();
    Frame();
    EXPECT_FALSE(Engine::Scene::FindWithTag("overlay"));
    screen.Show();
    Frame();
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(Engine::Scene::FindWithTag("overlay"));
}
