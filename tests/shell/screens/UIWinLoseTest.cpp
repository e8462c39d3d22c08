/*
 * Drives the result panel with QxMessenger broadcasts and checks which scene objects are switched
 * on afterwards. The fixture builds a play screen of plain rectangles, hands them to the panel's
 * fields and ends with a hide broadcast, so tests begin in the state of a running match. Shown()
 * turns all the on and off flags into one string of names, which lets a single comparison catch an
 * object that was wrongly left on or off. The rating line comes from the RankingsManager that the
 * fixture spawns, and the last test builds further panels just to see how quotes are read.
 */
#include "shell/screens/UIWinLose.h"

#include "engine/core/Resources.h"
#include "kit/QxMessenger.h"
#include "playfield/RankingsManager.h"
#include "support/InterfaceTest.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace Engine;
using testing::AnyOf;
using testing::ElementsAre;
using testing::Eq;
using testing::IsEmpty;

namespace {

class WinLose : public InterfaceTest {
protected:
    WinLose() {
        rankings = Spawn<RankingsManager>();
        rankings->Testing = false;

        SceneObject& screen = AddRect(canvas->Object(), "Playscreen", {390, 780}).Object();
        panel = screen.AddComponent<UIWinLose>();
        // Must be filled before Frame(), when the panel starts and reads its quotes. With two
        // winning lines either may appear; the single losing line makes that text certain.
        panel->QuotesWin = "Straight to the corners.\nShoved, sorted, settled.\n";
        panel->QuotesLose = "The corners will wait for you.\n";
        panel->Group = Add(screen, "Group");
        panel->Win = Add(*panel->Group, "Win");
        panel->Lose = Add(*panel->Group, "Lose");
        panel->QuoteTextWin = Add(*panel->Group, "QuoteWin")->AddComponent<Label>();
        panel->QuoteTextLose = Add(*panel->Group, "QuoteLose")->AddComponent<Label>();
        panel->RankingText = Add(*panel->Group, "Rating")->AddComponent<Label>();
        panel->ButtonUndo = Add(screen, "Undo");
        panel->ButtonHelp = Add(screen, "Help");
        panel->ButtonConfirm = Add(screen, "Confirm");
        panel->ButtonRematch = Add(screen, "Rematch");
        panel->ButtonNext = Add(screen, "Next");
        panel->SocialButtonGroup = Add(screen, "Social");
        panel->ToggleButton = Add(screen, "Toggle");
        // Not assigned to a field of the panel, yet Toggle changes its text, so the panel reaches
        // it through the toggle button and it has to be a child of it.
        toggleLabel = Add(*panel->ToggleButton, "Label")->AddComponent<Label>();
        panel->ButtonHistoryBack = Add(screen, "Back");
        panel->ButtonHistoryNext = Add(screen, "Forward");
        panel->Spacer = Add(screen, "Spacer");
        Frame();
        // Sent after the frame, when the panel has started. The rematch, next, social, toggle and
        // spacer objects go off here.
        QxMessenger::Broadcast("ui.winlose.hide");
    }

    static Ref<SceneObject> Add(SceneObject& parent, const char* name) {
        return AddRect(parent, name, {40, 40}).Object();
    }

    /// The names of the objects that are on, in the order that they were made.
    std::string Shown() const {
        std::ostringstream names;
        for (const Ref<SceneObject>& object : std::initializer_list<Ref<SceneObject>>{
                 panel->Group, panel->Win, panel->Lose, panel->QuoteTextWin->Object(), panel->QuoteTextLose->Object(),
                 panel->RankingText->Object(), panel->ButtonUndo, panel->ButtonHelp, panel->ButtonConfirm,
                 panel->ButtonRematch, panel->ButtonNext, panel->SocialButtonGroup, panel->ToggleButton,
                 panel->ButtonHistoryBack, panel->ButtonHistoryNext, panel->Spacer}) {
            // Looks at the object's own flag and not at its parents: Win is listed even while
            // Group, which holds it, is off.
            if (object->IsActive()) {
                // The write position is 0 before the first name, so the space goes between names
                // and not in front.
                names << (names.tellp() > 0 ? " " : "") << object->Name;
            }
        }
        return names.str();
    }

    Ref<RankingsManager> rankings;
    Ref<UIWinLose> panel;
    Ref<Label> toggleLabel;
};

} // namespace

TEST_F(WinLose, ShowsTheResultInPlaceOfThePlayControlsAndTogglesToTheBoard) {
    EXPECT_EQ(Shown(), "Win Lose QuoteWin QuoteLose Rating Undo Help Confirm Back Forward");

    QxMessenger::Broadcast("ui.winlose.win");
    // Help is the one play control that stays beside the result. Rating is missing because the
    // match is not ranked.
    EXPECT_EQ(Shown(), "Group Win QuoteWin Help Rematch Next Social Toggle Spacer");
    EXPECT_THAT(panel->QuoteTextWin->Text, AnyOf(Eq("Straight to the corners."), Eq("Shoved, sorted, settled.")));
    // The losing text is filled in as well, although its object is off after a win.
    EXPECT_EQ(panel->QuoteTextLose->Text, "The corners will wait for you.");
    // The label tells what the next toggle will show, so it reads "show board" while the result is
    // up.
    EXPECT_EQ(toggleLabel->Text, "show board");

    panel->Toggle();
    EXPECT_EQ(toggleLabel->Text, "show result");
    EXPECT_FALSE(panel->Group->IsActive());
    panel->Toggle();
    EXPECT_EQ(toggleLabel->Text, "show board");
    EXPECT_TRUE(panel->Group->IsActive());

    // After a new result the first toggle hides the panel again.
    panel->Toggle();
    // The group is off at this point, so the broadcast itself has to switch it on and set the
    // label back.
    QxMessenger::Broadcast("ui.winlose.lose");
    EXPECT_EQ(Shown(), "Group Lose QuoteLose Help Rematch Next Social Toggle Spacer");
    EXPECT_EQ(toggleLabel->Text, "show board");
    panel->Toggle();
    EXPECT_FALSE(panel->Group->IsActive());

    // A draw hides only the panel; hiding brings the play controls back.
    panel->Toggle();
    QxMessenger::Broadcast("ui.winlose.draw");
    // Lose and QuoteLose are left from the previous result; a draw does not touch the flags of the
    // group's children.
    EXPECT_EQ(Shown(), "Lose QuoteLose Help Rematch Next Social Toggle Spacer");
    QxMessenger::Broadcast("ui.winlose.hide");
    EXPECT_EQ(Shown(), "Lose QuoteLose Undo Help Confirm Back Forward");
}

TEST_F(WinLose, WritesTheRatingChangeInRankedPlay) {
    struct Case {
        int Old;
        int New;
        const char* Text;
    };
    // An old rating of 0 counts as 1500: 1480 - 1500 gives the -20 of the second row. An unchanged
    // rating gets "+-0" and no arrow, and a new rating of 0 leaves the text empty while the label
    // stays on.
    const Case cases[] = {
        {1500, 1520, R"(Rating: 1520<size=75%> (+20) </size><color="green">^</color><br>)"},
        {0, 1480, R"(Rating: 1480<size=75%> (-20) </size><color="red">v</color><br>)"},
        {1612, 1612, "Rating: 1612<size=75%> (+-0) </size><br>"},
        {1500, 0, ""},
    };
    rankings->isRanked = true;
    for (const Case& each : cases) {
        // Both ratings must be in place before the broadcast, which is when the text is written.
        rankings->RatingOld = each.Old;
        rankings->RatingNew = each.New;
        QxMessenger::Broadcast("ui.winlose.win");
        EXPECT_TRUE(panel->RankingText->Object().IsActive());
        EXPECT_EQ(panel->RankingText->Text, each.Text) << each.Old << " to " << each.New;
    }

    QxMessenger::Broadcast("ui.winlose.rank.hide");
    EXPECT_FALSE(panel->RankingText->Object().IsActive());
    QxMessenger::Broadcast("ui.winlose.rank.show");
    EXPECT_TRUE(panel->RankingText->Object().IsActive());

    rankings->isRanked = false;
    // The label was on after "rank.show", so an unranked result has to switch it off and not
    // merely leave it alone.
    QxMessenger::Broadcast("ui.winlose.lose");
    EXPECT_FALSE(panel->RankingText->Object().IsActive());
}

TEST_F(WinLose, ReadsOnlyTrimmedQuotesThatSaySomething) {
    // The quotes are read when the panel starts.
    const auto read = [this](std::string win) {
        SceneObject& object = Scene::Create("Other");
        // Kept off while the component is added, so that QuotesWin is set before the panel starts.
        object.SetActive(false);
        const Ref<UIWinLose> other = object.AddComponent<UIWinLose>();
        other->QuotesWin = std::move(win);
        object.SetActive(true);
        Frame();
        Destroy(object);
        return std::pair(other->quoteLinesWin, other->quoteLinesLose);
    };
    // Splitting at the newlines gives five pieces. The empty one, the "\t \r" one and the final
    // spaces vanish when trimmed, and the two quotes lose their outer spaces and the carriage
    // return.
    const auto [win, lose] = read("  Straight to the corners.  \n\n\t \r\nShoved, sorted, settled.\r\n   ");
    EXPECT_THAT(win, ElementsAre("Straight to the corners.", "Shoved, sorted, settled."));
    // QuotesLose was left unset, which gives no lines rather than one empty line.
    EXPECT_THAT(lose, IsEmpty());

    // The game's own quotes fit the panel.
    for (const char* file : {"Quotes/win.txt", "Quotes/lose.txt"}) {
        // Both files go in through QuotesWin, so `first` holds the lines of either one.
        const auto quotes = read(Resources::ReadText(file)).first;
        EXPECT_GE(quotes.size(), 12) << file;
        for (const std::string& quote : quotes) {
            // size() counts bytes, so a character outside ASCII uses up more than one of the 48.
            EXPECT_LE(quote.size(), 48) << quote;
        }
    }
}
