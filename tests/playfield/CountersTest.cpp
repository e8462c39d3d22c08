/*
 * Follows the piece counters from the board to the icons on screen. The controller takes its
 * counts from a broadcast state and, on the next frame, turns them into lists of full, empty and
 * crossed entries. A table gives each entry a row object, at once in the plain version and with
 * fades and pops in the animated one. Lists are assigned again every frame, so the animated table
 * has to tell an equal list from a changed one, and rows that are reused must not carry over a
 * half-finished look.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "kit/QxMessenger.h"
#include "kit/QxObjectRecycler.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/GameSetup.h"
#include "playfield/UIControllerGame.h"
#include "playfield/UIPiecesTable.h"
#include "playfield/UIPiecesTableAnimated.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace {

using Type = PiecesIcon::Type;

// Neither colour is white, which a picture has to begin with, so a tint that was not applied
// shows.
constexpr Engine::Color Amber{1, 0.78f, 0.34f};
constexpr Engine::Color Blue{0.36f, 0.55f, 0.94f};

/// An icon: a fading group, a picture and the count on its first child.
const Engine::Template Icon{"icon", [](Engine::SceneObject& row) {
                                row.AddComponent<Engine::RectTransform>();
                                row.AddComponent<Engine::CanvasGroup>();
                                row.AddComponent<Engine::Picture>();
                                row.AddChild("count").AddComponent<Engine::Label>();
                            }};

/// "F E C3": the kinds, with the count of a counted icon.
std::string Icons(std::span<const PiecesIcon::Entry> entries) {
    std::string icons;
    for (const PiecesIcon::Entry& entry : entries) {
        // A count is printed only above zero, so a plain lost piece reads "C" and a counted one
        // "C1" or more.
        const char kind = entry.Type == Type::Full ? 'F' : entry.Type == Type::Empty ? 'E' : 'C';
        icons +=
            fmt::format("{}{}{}", icons.empty() ? "" : " ", kind, entry.Times > 0 ? std::to_string(entry.Times) : "");
    }
    return icons;
}

class Counters : public EngineTest {
protected:
    Counters() {
        // Spawned ahead of the tables, whose rows are put away and used again.
        Spawn<QxObjectRecycler>();
        hud = Engine::Scene::Create("hud");
    }

    // Builds a table of either kind under the HUD, wired the same way. Only the names of the
    // sprites are set, as the tests tell the icons apart by them.
    template <class Table>
    Engine::Ref<Table> Row(const std::string& name) {
        Engine::SceneObject& object = hud->AddChild(name);
        const Engine::Ref<Table> table = object.AddComponent<Table>();
        table->ContentRect = object.AddComponent<Engine::RectTransform>();
        table->ContentTemplate = Icon;
        table->SpriteFull = {.Name = "full"};
        table->SpriteEmpty = {.Name = "empty"};
        table->SpriteCrossed = {.Name = "crossed"};
        return table;
    }

    static Engine::Picture& ImageOf(const Engine::Ref<Engine::SceneObject>& row) {
        return *row->GetComponent<Engine::Picture>();
    }

    // Keeps a hidden label distinct from a visible one with empty text; the plain row hides the
    // label where the animated one may leave it blank.
    static std::string CountOf(const Engine::Ref<Engine::SceneObject>& row) {
        const Engine::SceneObject& count = row->Child(0);
        return count.IsActive() ? count.GetComponent<Engine::Label>()->Text : "(hidden)";
    }

    Engine::Ref<Engine::SceneObject> hud;
};

} // namespace

TEST_F(Counters, ARowListsFullThenEmptyThenLostPiecesAndFoldsTheLostOnesAtTheLimit) {
    const Engine::Ref<UIPiecesTableAnimated> table = Row<UIPiecesTableAnimated>("row");
    struct Case {
        int Full, Empty, Crossed;
        bool IsFromLeft;
        int Limit;
        const char* Expected;
    };
    // A limit of 0 turns folding off. Otherwise lost pieces fold once they reach the limit: 3 at
    // limit 1 become "C3" and 1 becomes "C1", but 2 at limit 3 stay separate. Building from the
    // right reverses the order, and a negative count adds nothing.
    const Case cases[] = {
        {1, 0, 0, false, 0, "F"},   {1, 1, 0, false, 0, "E F"}, {1, 1, 0, true, 0, "F E"},
        {0, 0, 3, false, 1, "C3"},  {0, 0, 1, false, 1, "C1"},  {0, 0, 0, false, 1, ""},
        {0, 0, 2, false, 0, "C C"}, {0, 0, 2, false, 3, "C C"}, {2, 1, 1, true, 0, "F F E C"},
        {0, 0, -1, false, 1, ""},
    };
    // One table serves all the cases, so each call has to replace the previous list, not extend
    // it.
    for (const Case& c : cases) {
        // The call takes empty, crossed, full, which is not the order of the fields above.
        UIControllerGame::SetupPieces(*table, Blue, c.Empty, c.Crossed, c.Full, c.IsFromLeft, c.Limit);
        const auto& entries = table->ListReadOnly().get();
        EXPECT_EQ(Icons(entries), c.Expected)
            << c.Full << " full, " << c.Empty << " empty, " << c.Crossed << " crossed, limit " << c.Limit;
        for (const PiecesIcon::Entry& entry : entries) {
            EXPECT_EQ(entry.Color, Blue);
        }
    }
}

TEST_F(Counters, ThePlainRowCountsFromOneAndColoursAtOnce) {
    const Engine::Ref<UIPiecesTable> table = Row<UIPiecesTable>("row");
    Frame();
    // No frame runs between this and the checks: assigning the list builds the rows immediately.
    table->List().set({{Type::Crossed, Blue, 1}, {Type::Full, Amber, 0}, {Type::Empty, Amber, 0}});
    const auto& rows = table->Rows();
    ASSERT_EQ(rows.size(), 3u);
    // The plain row shows even a count of one, which the animated row leaves blank.
    EXPECT_EQ(CountOf(rows[0]), "x1");
    EXPECT_EQ(CountOf(rows[1]), "(hidden)");
    EXPECT_EQ(ImageOf(rows[0]).Color, Blue);
    EXPECT_EQ(ImageOf(rows[0]).Sprite.Name, "crossed");
    EXPECT_EQ(ImageOf(rows[1]).Sprite.Name, "full");
    EXPECT_EQ(ImageOf(rows[2]).Sprite.Name, "empty");
}

TEST_F(Counters, AnAnimatedRowPopsSingleIconsInLaterAndLeavesThemAloneWhileTheListStaysTheSame) {
    const Engine::Ref<UIPiecesTableAnimated> table = Row<UIPiecesTableAnimated>("row");
    Frame();
    table->List().set({{Type::Full, Amber, 0}, {Type::Crossed, Amber, 1}});
    // Held on to, so the later checks look at this same row object.
    const Engine::Ref<Engine::SceneObject> row = table->Rows().at(0);
    EXPECT_EQ(row->GetComponent<Engine::CanvasGroup>()->Alpha, 0) << "fades in";
    EXPECT_EQ(CountOf(table->Rows().at(1)), "") << "a single lost piece shows no count";
    EXPECT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(0));
    EXPECT_EQ(ImageOf(row).Color, Amber);
    // 20 frames of 0.02 make exactly the 0.4 seconds of waiting. The 15 after them bring the total
    // to 0.7, by which time the pop has ended.
    Frames(20, 0.02);
    EXPECT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(0)) << "waits 0.4 seconds";
    Frames(15, 0.02);
    EXPECT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(1));

    // The controller assigns its lists every frame; an equal one must not start the icons over.
    for (int i = 0; i < 60; ++i) {
        table->List().set({{Type::Full, Amber, 0}, {Type::Crossed, Amber, 1}});
        Frame(0.02);
        // Stops at the first bad frame, since a restarted icon would drop back to scale zero.
        ASSERT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(1)) << "frame " << i;
    }
    EXPECT_EQ(row->GetComponent<Engine::CanvasGroup>()->Alpha, 1);
}

TEST_F(Counters, AnAnimatedRowFadesACountedIconToItsColourInsteadOfPoppingIt) {
    const Engine::Ref<UIPiecesTableAnimated> table = Row<UIPiecesTableAnimated>("row");
    Frame();
    table->List().set({{Type::Crossed, Blue, 3}});
    const Engine::Ref<Engine::SceneObject> row = table->Rows().at(0);
    EXPECT_EQ(CountOf(row), "x3");
    // A counted icon has its full size from the start; only its colour moves.
    EXPECT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(1));
    EXPECT_EQ(ImageOf(row).Color, Engine::Colors::White) << "starts from the colour it had";
    Frame(0.1);
    // Half-way through, after 0.1 seconds, the colour is neither the old nor the new one; 0.2
    // seconds complete the fade.
    EXPECT_NE(ImageOf(row).Color, Engine::Colors::White);
    EXPECT_NE(ImageOf(row).Color, Blue);
    Frame(0.1);
    EXPECT_EQ(ImageOf(row).Color, Blue);
}

TEST_F(Counters, AnAnimatedRowOutOfTheSceneChangesAtOnceAndFinishesWhatItWasDoing) {
    const Engine::Ref<UIPiecesTableAnimated> table = Row<UIPiecesTableAnimated>("row");
    Frame();
    table->List().set({{Type::Full, Amber, 0}, {Type::Full, Amber, 0}});
    const Engine::Ref<Engine::SceneObject> first = table->Rows().at(0);
    // Only 0.2 of the 0.4 seconds of waiting have passed, so the icons are still at scale zero
    // when the HUD is hidden.
    Frames(10, 0.02);
    // Hidden half-way: the rows show their end at once.
    hud->SetActive(false);
    EXPECT_EQ(ImageOf(first).Object().Transform.LocalScale, Engine::Vec3(1));
    EXPECT_EQ(first->GetComponent<Engine::CanvasGroup>()->Alpha, 1);

    // A row faded out while shown is put away faded out.
    hud->SetActive(true);
    table->List().set({{Type::Full, Amber, 0}});
    // One and a half seconds, enough for the surplus row to fade out and leave the list.
    Frames(30, 0.05);
    ASSERT_EQ(table->Rows().size(), 1u);
    hud->SetActive(false);
    // Grows from one row to three while hidden, so the row put away above may come back and has to
    // be visible again.
    table->List().set({{Type::Empty, Blue, 0}, {Type::Full, Amber, 0}, {Type::Crossed, Amber, 2}});
    ASSERT_EQ(table->Rows().size(), 3u);
    for (const Engine::Ref<Engine::SceneObject>& row : table->Rows()) {
        EXPECT_EQ(row->GetComponent<Engine::CanvasGroup>()->Alpha, 1) << "a recycled row is not left faded out";
        EXPECT_EQ(ImageOf(row).Object().Transform.LocalScale, Engine::Vec3(1));
    }
    // Rows are matched to entries by position: the first object stays and changes from a full
    // amber icon to an empty blue one.
    EXPECT_EQ(ImageOf(first).Color, Blue);
    EXPECT_EQ(ImageOf(first).Sprite.Name, "empty");
    EXPECT_EQ(CountOf(table->Rows()[2]), "x2");
    // Out of the scene nothing fades, so the rows are gone without another frame.
    table->List().set({});
    EXPECT_THAT(table->Rows(), testing::IsEmpty());
}

namespace {

/// The controller with its four rows, over a board where the local player holds seat 1.
class Controller : public Counters {
protected:
    Controller() {
        loop = Spawn<GameLoop>();
        data = Spawn<Data>();
        controller = hud->AddComponent<UIControllerGame>();
        controller->Pieces0Left = Row<UIPiecesTableAnimated>("0L");
        controller->Pieces0Right = Row<UIPiecesTableAnimated>("0R");
        controller->Pieces1Left = Row<UIPiecesTableAnimated>("1L");
        controller->Pieces1Right = Row<UIPiecesTableAnimated>("1R");
        controller->ConfirmText = hud->AddChild("confirm").AddComponent<Engine::Label>();
        controller->ButtonExtraMoves = hud->AddChild("extra").AddComponent<Engine::Button>();
        controller->Color0 = Amber;
        controller->Color1 = Blue;
        // Every reference is set before the controller gets its first frame.
        Frame();
    }

    // Left and right row of the local side, then left and right row of the other side.
    std::string Shown() const {
        return fmt::format("{} | {} || {} | {}", Icons(controller->Pieces0Left->ListReadOnly().get()),
                           Icons(controller->Pieces0Right->ListReadOnly().get()),
                           Icons(controller->Pieces1Left->ListReadOnly().get()),
                           Icons(controller->Pieces1Right->ListReadOnly().get()));
    }

    Engine::Ref<GameLoop> loop;
    Engine::Ref<Data> data;
    Engine::Ref<UIControllerGame> controller;
};

} // namespace

TEST_F(Controller, CountsForTheLocalSideWhicheverSeatAndShowsAnExtraMoveBeingMadeAsSpent) {
    VornCore::Gameplay gameplay;
    gameplay.State = GameSetup::LoadPlayfield("Test", "2220\n0000\n0000\n1110", 0, 0);
    VornCore::GameState& state = gameplay.State;
    state.players = {std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "bot"}),
                     std::make_shared<Tovaro::Player>(Tovaro::Player{.Id = "me"})};
    // Shares the pointer held in seat 1, which is what makes that seat the local one.
    gameplay.LocalPlayers = std::vector{state.players[1]};
    // The local side, in seat 1, lost two pieces and holds one extra move; the other side lost one.
    int outOf1 = 2;
    int outOf0 = 1;
    for (VornCore::Piece& piece : state.pieces) {
        // Refers to the quota of the piece's own side, so counting down marks the first two pieces
        // of seat 1 and the first of seat 0.
        int& left = piece.owner == VornCore::Owner::Player1 ? outOf1 : outOf0;
        if (left > 0) {
            piece.isOutOfGame = true;
            --left;
        }
    }
    // Indexed by seat: seat 1 holds one extra move, seat 0 none.
    state.extraMoves = {0, 1};
    state.extraMoveLimit = 1;

    QxMessenger::Broadcast<const VornCore::Gameplay&>("state.update", gameplay);
    // The counts change during the broadcast, before any frame. Index 0 is the local side,
    // whatever its seat: it holds 1 of 1 extra moves, so 1 full and 0 empty, and 2 lost less 1
    // held leaves 1 crossed. The other side gets 0 full, 1 empty and 1 - 0 = 1 crossed.
    EXPECT_EQ(controller->CountFull0, 1);
    EXPECT_EQ(controller->CountEmpty0, 0);
    EXPECT_EQ(controller->CountCrossed0, 1);
    EXPECT_EQ(controller->CountFull1, 0);
    EXPECT_EQ(controller->CountEmpty1, 1);
    EXPECT_EQ(controller->CountCrossed1, 1);
    Frame();
    EXPECT_EQ(Shown(), "C1 | F || C1 | E");
    EXPECT_EQ(controller->ConfirmText->Text, "confirm");

    // No new state is broadcast; the flag alone changes the display. The extra move in progress
    // counts as spent, so the full icon turns empty and the crossed count rises from 1 to 2.
    loop->isExtra = true;
    Frame();
    EXPECT_EQ(Shown(), "C2 | E || C1 | E");
    EXPECT_EQ(controller->ConfirmText->Text, "make move");
    EXPECT_FALSE(controller->ButtonExtraMoves->Object().IsActive());

    // The extra move is still flagged, but an active tutorial takes precedence and the earlier
    // display returns.
    data->IsTutorialActive = true;
    Frame();
    EXPECT_EQ(Shown(), "C1 | F || C1 | E") << "the tutorial counts on the rows as they are";
}
