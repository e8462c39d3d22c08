/*
 * Checks a single row of the match list and the header that names the opponent. For the row, a
 * test sets an entry, refreshes it and reads back texts, kind and blinking, with and without a
 * tutorial step. For the header, a test opens a match through the set-up message and resolves the
 * opponent's rating when it chooses, which allows answers to arrive in any order.
 */
#include "shell/screens/UIGame.h"

#include "backend/BackendTrackingDisabled.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "playfield/RankingsManager.h"
#include "shell/screens/UIGameName.h"
#include "support/InterfaceTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <map>

using namespace Engine;
using testing::Return;

namespace {

using EntryType = UIGameList::EntryType;

class GameRow : public InterfaceTest {
protected:
    // Button, picture and blinking sit on the row's own object, next to UIGame; the labels and the
    // icon are children that have to be assigned.
    GameRow() {
        SceneObject& object = AddRect(canvas->Object(), "Row", {358, 64}).Object();
        object.AddComponent<Button>();
        object.AddComponent<Picture>();
        blinking = object.AddComponent<UIBlinking>();
        row = object.AddComponent<UIGame>();
        row->Text = AddRect(object, "Title", {200, 20}).Object().AddComponent<Label>();
        row->TimeText = AddRect(object, "Time", {40, 20}).Object().AddComponent<Label>();
        row->Image = AddRect(object, "Icon", {24, 24}).Object().AddComponent<Picture>();
        Frame();
    }

    // A last change of 1 marks a match that has begun, since 0 would make the time left read
    // "n/a". The ten minutes to act keep the deadline ahead during a test.
    static UIGameList::Entry Match(EntryType type, int lastChange = 1) {
        return {.Id = "m1",
                .Name = "Anna",
                .Type = type,
                .TimestampLastChange = lastChange,
                .TimestampActionRequired = TimeUtils::UnixTimeNow() + 600};
    }

    void Show(UIGameList::Entry entry) {
        row->Entry = std::move(entry);
        // Refreshes at once, so texts and kind can be read without running a frame.
        row->Refresh();
    }

    Ref<UIGame> row;
    Ref<UIBlinking> blinking;
};

} // namespace

TEST_F(GameRow, ReadsTheTimeLeftInTheLargestWholeUnit) {
    // A unit is used only when more than one of it is left: 3601 seconds read 1h, but exactly 3600
    // still read 60m, and 60 read 60s, not 1m. Parts of a unit are cut off, and a deadline that
    // has passed reads 0s.
    const struct {
        int Left;
        const char* Reads;
    } cases[] = {{7200, "2h"}, {3601, "1h"}, {3600, "60m"}, {61, "1m"}, {60, "60s"}, {0, "0s"}, {-500, "0s"}};
    for (const auto& c : cases) {
        UIGameList::Entry entry = Match(EntryType::MY_TURN);
        entry.TimestampActionRequired = TimeUtils::UnixTimeNow() + c.Left;
        Show(entry);
        EXPECT_EQ(row->TimeLeft(), c.Reads) << c.Left;
        EXPECT_EQ(row->TimeText->Text, c.Reads) << c.Left;
    }
    Show(Match(EntryType::MY_TURN, 0));
    EXPECT_EQ(row->TimeLeft(), "n/a") << "a match that has not changed yet";
}

TEST_F(GameRow, ShowsItsKindInTitleTimeLabelAndBlinking) {
    // Both results have the same entry type as a waiting match, so the kind must come from the
    // finished, winner and looser flags.
    UIGameList::Entry won = Match(EntryType::OTHER_TURN);
    won.IsFinished = won.IsWinner = true;
    UIGameList::Entry lost = Match(EntryType::OTHER_TURN);
    lost.IsFinished = lost.IsLooser = true;
    // Each case gives the entry and all that the row must make of it. The label in the last column
    // is the name by which a tutorial step refers to such a row.
    const struct {
        UIGameList::Entry Entry;
        const char* Title;
        bool ShowsTime;
        UIGame::ButtonType Kind;
        const char* Label;
    } cases[] = {
        {{.Name = UIGameList::StartRowName, .Type = EntryType::START_BUTTON, .IsStartButton = true},
         "Start Another Game",
         false,
         UIGame::ButtonType::NEW,
         "match-new"},
        {Match(EntryType::MY_TURN), "Anna", true, UIGame::ButtonType::PLAY, "match-play"},
        {Match(EntryType::OTHER_TURN), "Anna", false, UIGame::ButtonType::WAIT, "match-wait"},
        {won, "Anna (won)", false, UIGame::ButtonType::WINNER, "match-winner"},
        {lost, "Anna (lost)", false, UIGame::ButtonType::LOOSER, "match-looser"},
    };
    for (const auto& c : cases) {
        Show(c.Entry);
        EXPECT_EQ(row->Text->Text, c.Title);
        EXPECT_EQ(row->TimeText->Object().IsActive(), c.ShowsTime) << c.Title;
        EXPECT_EQ(row->Type, c.Kind) << c.Title;
        EXPECT_EQ(row->CurrentTutorialLabel, c.Label);
        // Outside a tutorial, only a match on the player's turn blinks.
        EXPECT_EQ(blinking->IsBlinking, c.Kind == UIGame::ButtonType::PLAY) << c.Title;
    }
}

TEST_F(GameRow, TheTutorialDisablesAndHighlightsRowsByTheirLabel) {
    Data& data = *Spawn<Data>();
    data.IsTutorialActive = true;
    data.ActiveTutorialState = Tutorial::State{};
    // Names the label of a row on the player's turn, which would otherwise be clickable and blink.
    data.ActiveTutorialState->buttonsDisable = std::vector<std::string>{"match-play"};
    Show(Match(EntryType::MY_TURN));
    Frame();
    EXPECT_FALSE(row->button->IsInteractable());
    EXPECT_FALSE(blinking->IsBlinking) << "not among the step's blinking rows";

    data.ActiveTutorialState->buttonsBlinking = {"match-wait"};
    // A waiting row would not blink by itself; here the step's list makes it do so, and its label
    // is not among the disabled ones.
    Show(Match(EntryType::OTHER_TURN));
    Frame();
    EXPECT_TRUE(row->button->IsInteractable());
    EXPECT_TRUE(blinking->IsBlinking);

    // Once the tutorial has ended, the row looks and acts as its match says.
    Show(Match(EntryType::MY_TURN));
    Frame();
    // Makes sure that the step still disables the row, or the check after its end would prove
    // nothing.
    ASSERT_FALSE(row->button->IsInteractable());
    data.IsTutorialActive = false;
    data.ActiveTutorialState.reset();
    // No new entry and no refresh by the test: the row has to notice the end of the tutorial by
    // itself.
    Frame();
    EXPECT_TRUE(row->button->IsInteractable());
    EXPECT_TRUE(blinking->IsBlinking) << "a match that waits for the player";
}

namespace {

// Holds a header with avatar, name and rating, and a backend whose ratings stay open until a test
// resolves them.
class OpponentHeader : public InterfaceTest {
public:
    ~OpponentHeader() override { TApi::Shutdown(); }

protected:
    OpponentHeader() {
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            backend = made.get();
            ON_CALL(*backend, LoadSession()).WillByDefault(Return(Tovaro::Session{.Id = "s", .Me = {.Id = "u"}}));
            // Hands out the promise kept under the player's id, so resolving that one answers the
            // request made for that player.
            ON_CALL(*backend, GetRating).WillByDefault([this](Tovaro::SessionArg, const Tovaro::Player& who) {
                return ratings[who.Id.value_or("")];
            });
            return TApi::Backends{.Main = std::move(made),
                                  .Tracking = std::make_unique<Tovaro::BackendTrackingDisabled>()};
        });
        data = Spawn<Data>();
        rankings = Spawn<RankingsManager>();
        SceneObject& object = AddRect(canvas->Object(), "Opponent", {200, 48}).Object();
        // Filled before it wakes, as a scene is.
        object.SetActive(false);
        header = object.AddComponent<UIGameName>();
        header->Avatar = AddRect(object, "Avatar", {40, 40}).Object().AddComponent<Picture>();
        header->TextMain = AddRect(object, "Name", {150, 20}).Object().AddComponent<Label>();
        header->TextSub = AddRect(object, "Rating", {150, 20}).Object().AddComponent<Label>();
        object.SetActive(true);
        Frame();
        // The checks below expect a rating line, so the match is marked as ranked before any is
        // opened.
        rankings->isRanked = true;
    }

    /// Opens a match against `id`, as the play screen's set-up announces it.
    void Open(const std::string& id) {
        // The name carries markup, which the header is expected to keep in its text unchanged.
        data->TovaroRunningGame =
            Tovaro::RunningGame{.Id = "m-" + id, .Opponent = Tovaro::Player{.Id = id, .Name = "<b>" + id + "</b>"}};
        QxMessenger::Broadcast<GameLoop*>("gamesetup", nullptr);
    }

    // Tells a hidden rating line from a shown one, as a hidden label may still hold an old text.
    std::string Sub() const { return header->TextSub->Object().IsActive() ? header->TextSub->Text : "(hidden)"; }

    testing::NiceMock<MockBackend>* backend = nullptr;
    // Both entries start unresolved, which stands for a rating that is still on its way.
    std::map<std::string, Promise<int>> ratings{{"anna", {}}, {"zoe", {}}};
    Ref<Data> data;
    Ref<RankingsManager> rankings;
    Ref<UIGameName> header;
};

} // namespace

TEST_F(OpponentHeader, DropsARatingThatArrivesAfterTheHeaderMovedOn) {
    EXPECT_EQ(header->TextMain->Text, "???") << "no match open";

    Open("anna");
    // Opened before anna's rating has arrived, so two requests are open at the same time.
    Open("zoe");
    EXPECT_EQ(header->TextMain->Text, "<b>zoe</b>");
    ratings["zoe"].Resolve(1488);
    // Anna's rating comes last, so a header that simply took the newest answer would show 1562
    // under zoe's name.
    ratings["anna"].Resolve(1562);
    Frame();
    EXPECT_EQ(header->TextMain->Text, "<b>zoe</b>");
    EXPECT_EQ(Sub(), "rating: 1488");

    // Matchmaking has not found anyone yet: the name alone.
    data->TovaroRunningGame->Opponent = Tovaro::Player{.Name = "no opponent yet"};
    // The opponent set above has a name but no id, so there is nobody to ask a rating for; the
    // rating and the avatar left from zoe must both go.
    QxMessenger::Broadcast<GameLoop*>("gamesetup", nullptr);
    EXPECT_EQ(header->TextMain->Text, "no opponent yet");
    EXPECT_EQ(Sub(), "(hidden)");
    EXPECT_FALSE(header->Avatar->Object().IsActive());
}
