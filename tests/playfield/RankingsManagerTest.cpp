/*
 * Checks when the player is asked about ranked play and what becomes of the answer. `CheckSuggest`
 * weighs the stored choices, the time since the last prompt and the number of matches started,
 * which it requests from the backend if it is not known yet. An answer or a toggle then changes
 * the manager's fields, the preferences and the tracking, and an answer may also send a message.
 * The fixture puts a mock backend and journals behind all of these before it starts the manager,
 * so the order in its constructor matters.
 */
#include "playfield/RankingsManager.h"

#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "config/Version.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"
#include "playfield/TextUpdater.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"
#include "widgets/Popup.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::_;
using testing::ElementsAre;
using testing::Return;

namespace {

// Seven days in seconds, 7 * 24 * 3600, as the times compared are Unix seconds.
constexpr int Week = 604800;

/// As `TrackingJournal` notes it.
std::string Event(const std::string& eventId) {
    // Ranked events belong to no map and no match, so both places read "none" and only the event's
    // name varies from one to the next.
    return "none/" + eventId + "/none/" + std::to_string(Version::Nr);
}

/// Notes every event as "map/event/match/build".
class TrackingJournal : public Tovaro::IBackendTracking {
public:
    // The journal comes in by value while the fixture reads its own one, so copies of a `Journal`
    // share their notes.
    explicit TrackingJournal(Journal journal) : journal(std::move(journal)) {}

    void Track(const std::string& mapId, const std::string& eventId, const std::string& runningGameId,
               int versionNr) override {
        journal.Note(mapId + "/" + eventId + "/" + runningGameId + "/" + std::to_string(versionNr));
    }
    // The extra first argument is dropped, so both ways of tracking leave the same note.
    void Track(const std::string&, const std::string& mapId, const std::string& eventId,
               const std::string& runningGameId, int versionNr) override {
        Track(mapId, eventId, runningGameId, versionNr);
    }

private:
    Journal journal;
};

/// A popup whose buttons carry their labels, switched off as a prefab is.
Template PromptTemplate() {
    return {"Prompt", [](SceneObject& object) {
                object.AddComponent<RectTransform>();
                auto& popup = object.AddComponent<Popup>();
                popup.TextElement = object.AddChild("Text").AddComponent<Label>();
                const auto button = [&](const char* name) {
                    SceneObject& made = object.AddChild(name);
                    // The text sits on a child of the button, and `Label` in the fixture finds it
                    // there.
                    made.AddChild("Label").AddComponent<Label>();
                    return Ref(made.AddComponent<Button>());
                };
                popup.Button1 = button("Button1");
                popup.Button2 = button("Button2");
                popup.Button3 = button("Button3");
                // Switched off last, once everything has been built. Showing the prompt is thus
                // left to the code under test.
                object.SetActive(false);
            }};
}

class Rankings : public InterfaceTest {
public:
    // The backends are held globally, so they have to go with the fixture, or the next test would
    // start with this one's mock.
    ~Rankings() override { TApi::Shutdown(); }

protected:
    Rankings() {
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            // Ownership passes to `TApi` with the move below, so the plain pointer has to be taken
            // first. It is valid until `Shutdown()`.
            backend = made.get();
            // The session gives the manager a local player, "p-mira", whose started matches it
            // asks for later.
            ON_CALL(*backend, LoadSession())
                .WillByDefault(Return(Tovaro::Session{
                    .Id = "s-mira",
                    .Me = {.Id = "u-mira", .Name = "mira", .Player = {.Id = "p-mira", .Name = "mira"}}}));
            return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<TrackingJournal>(tracked)};
        });
        for (const char* message : {"ui.winlose.rank.show", "ui.winlose.rank.hide"}) {
            QxMessenger::AddListener(message, canvas, heard.Noting(message));
        }
        manager = StartManager(false);
    }

    Ref<RankingsManager> StartManager(bool testing) {
        const Ref<RankingsManager> made = Spawn<RankingsManager>();
        // All of this is set before the frame because the manager reads its stored choices as it
        // starts, and `Testing` decides whether it does.
        made->Testing = testing;
        made->PopupPrefab = PromptTemplate();
        made->Canvas = canvas;
        Frame();
        return made;
    }

    static Ref<Popup> Prompt() { return Scene::Find<Popup>(); }

    static std::string Label(const Ref<Button>& button) {
        return button->Object().GetComponentsInChildren<Engine::Label>().front()->Text;
    }

    testing::NiceMock<MockBackend>* backend = nullptr;
    Journal tracked;
    Journal heard;
    Ref<RankingsManager> manager;
};

} // namespace

TEST_F(Rankings, AsksAWeekAfterTheLastPromptOnceEnoughMatchesWereStarted) {
    // The number of matches is set by hand below, and once it is known the backend must not be
    // asked for it.
    EXPECT_CALL(*backend, GetMatchesStarted).Times(0);
    manager->GamesStarted = 12;
    const int now = TimeUtils::UnixTimeNow();
    // One second short of a week, so the prompt has to stay away. Exactly a week, as tried next,
    // is enough.
    manager->TimestampLastSuggested = now - (Week - 1);
    manager->CheckSuggest();
    Frame();
    EXPECT_FALSE(Prompt());

    manager->TimestampLastSuggested = now - Week;
    manager->CheckSuggest();
    const Ref<Popup> prompt = Prompt();
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->Object().IsWithin(canvas->Object()));
    EXPECT_EQ(prompt->TextElement->Text, "<b>Want to play ranked?</b><br>Do you want to play ranked games and compare "
                                         "yourself with others or do you play just for fun? ");
    EXPECT_EQ(Label(prompt->Button1), "yes, ranked");
    EXPECT_EQ(Label(prompt->Button2), "no, for fun");
    EXPECT_EQ(Label(prompt->Button3), "no, never ask");
    EXPECT_EQ(manager->TimestampLastSuggested, now);
    // The time is stored as soon as the prompt appears and not when it is answered, so closing the
    // game without an answer does not bring it back at the next start.
    EXPECT_EQ(Preferences::GetInt("TimestampLastSuggested"), now);

    // Nor is a player asked again within the week, once ranked, or once refused for good.
    Destroy(prompt->Object());
    // The old prompt must be gone before the checks below, as otherwise `Prompt()` would find it
    // and not a new one.
    Frame();
    manager->CheckSuggest();
    // With the time at 0 the week has long passed, so `isRanked` is all that holds the prompt back
    // here, and `NeverSuggestRankedAgain` in the check after it.
    manager->TimestampLastSuggested = 0;
    manager->isRanked = true;
    manager->CheckSuggest();
    manager->isRanked = false;
    manager->NeverSuggestRankedAgain = true;
    manager->CheckSuggest();
    Frame();
    EXPECT_FALSE(Prompt());
    EXPECT_EQ(tracked.Take(), "");
}

TEST_F(Rankings, CountsTheMatchesStartedOnlyFromTheCheckAfterTheyArrive) {
    // Kept open so that the test decides when the answer arrives, after the check that asked for
    // it has returned.
    const Promise<int> started("matches started");
    EXPECT_CALL(*backend, GetMatchesStarted(_, Tovaro::Player{.Id = "p-mira", .Name = "mira"}))
        .WillOnce(Return(Promise<int>::Rejected(std::runtime_error("offline"))))
        .WillOnce(Return(started));

    // The first request fails. This is logged and the count stays 0, so the next check asks again
    // instead of taking 0 for an answer.
    manager->CheckSuggest();
    EXPECT_THAT(log.Take(LogType::Error),
                ElementsAre("something went wrong with getting the local players matches started"));
    EXPECT_EQ(manager->GamesStarted, 0);

    manager->CheckSuggest();
    // The answer only stores the count. No prompt appears out of nowhere when it arrives; the next
    // check brings it.
    started.Resolve(12);
    Frame();
    EXPECT_FALSE(Prompt());
    EXPECT_EQ(manager->GamesStarted, 12);

    // Two answers were prepared and both are used up, so a third request would fail the test. This
    // check has to work from the stored count.
    manager->CheckSuggest();
    EXPECT_TRUE(Prompt());
}

TEST_F(Rankings, TracksAndStoresEachAnswerAndTheToggle) {
    struct Case {
        int Button;
        const char* Event;
        bool IsRanked;
        bool Never;
        const char* Message;
    };
    const Case cases[] = {
        {1, "ranked_on_initial", true, false, "ui.winlose.rank.show"},
        {2, "ranked_off_initial", false, false, "ui.winlose.rank.hide"},
        {3, "ranked_never_ask_again", false, true, ""},
    };
    manager->GamesStarted = 12;
    for (const Case& each : cases) {
        // The keys are removed so that `HasKey` shows what this answer wrote and not what the one
        // before it left.
        Preferences::DeleteKey("isRanked");
        Preferences::DeleteKey("NeverSuggestRankedAgain");
        manager->isRanked = false;
        manager->NeverSuggestRankedAgain = false;
        // Showing the prompt sets this to the present, which would keep it away for the remaining
        // cases.
        manager->TimestampLastSuggested = 0;
        manager->CheckSuggest();
        const Ref<Popup> prompt = Prompt();
        ASSERT_TRUE(prompt) << each.Event;
        Frame();
        (each.Button == 1 ? prompt->Button1 : each.Button == 2 ? prompt->Button2 : prompt->Button3)->Click();
        Frame();

        EXPECT_FALSE(Prompt()) << each.Event;
        EXPECT_EQ(tracked.Take(), Event(each.Event));
        EXPECT_EQ(manager->isRanked, each.IsRanked) << each.Event;
        EXPECT_EQ(manager->NeverSuggestRankedAgain, each.Never) << each.Event;
        // Refusing for good says nothing about ranked or not, so the third button leaves
        // `isRanked` unwritten. Reading it then gives 0, the same as for the second button, and
        // only `HasKey` tells them apart.
        EXPECT_EQ(Preferences::HasKey("isRanked"), each.Button != 3) << each.Event;
        EXPECT_EQ(Preferences::GetInt("isRanked"), each.IsRanked ? 1 : 0) << each.Event;
        EXPECT_EQ(Preferences::GetInt("NeverSuggestRankedAgain"), each.Never ? 1 : 0) << each.Event;
        EXPECT_EQ(heard.Take(), each.Message);
    }

    manager->ToggleRanked();
    EXPECT_TRUE(manager->isRanked);
    EXPECT_EQ(Preferences::GetInt("isRanked"), 1);
    manager->ToggleRanked();
    EXPECT_FALSE(manager->isRanked);
    EXPECT_EQ(Preferences::GetInt("isRanked"), 0);
    // Toggling has its own event names, without "initial", and unlike the first two answers it
    // sends no message to show or hide the rank.
    EXPECT_EQ(tracked.Take(), Event("ranked_on") + " " + Event("ranked_off"));
    EXPECT_EQ(heard.Take(), "");
}

TEST_F(Rankings, InTestingStartsAfreshInMemoryAndLeavesWhatIsStored) {
    Preferences::SetInt("isRanked", 1);
    Preferences::SetInt("TimestampLastSuggested", 123);
    Preferences::SetInt("NeverSuggestRankedAgain", 1);
    // The fixture's manager started before these values were stored, so it is removed and new ones
    // are started that can read them.
    Destroy(manager->Object());
    Frame();

    for (const bool testing : {false, true}) {
        const Ref<RankingsManager> restarted = StartManager(testing);
        SceneObject& toggle = Scene::Create("Toggle");
        toggle.AddComponent<TextUpdater>();
        const Ref<Engine::Label> label = toggle.AddChild("Label").AddComponent<Engine::Label>();
        // The label is written by `TextUpdater` from the manager's state, and it names the present
        // state first and then what a press would change it to.
        Frames(2);

        // Without testing, the stored 1, 123 and 1 are taken over. With it, the manager starts
        // unranked, never asked and not refusing.
        EXPECT_EQ(restarted->isRanked, !testing);
        EXPECT_EQ(restarted->NeverSuggestRankedAgain, !testing);
        EXPECT_EQ(restarted->TimestampLastSuggested, testing ? 0 : 123);
        EXPECT_EQ(label->Text, testing ? "unranked, set to ranked" : "ranked, set to unranked");
        Destroy(restarted->Object());
        Destroy(toggle);
        Frame();
    }
    // Checked after the manager in testing has come and gone: starting from nothing must not write
    // that nothing over the player's real choices.
    EXPECT_EQ(Preferences::GetInt("isRanked"), 1);
    EXPECT_EQ(Preferences::GetInt("TimestampLastSuggested"), 123);
    EXPECT_EQ(Preferences::GetInt("NeverSuggestRankedAgain"), 1);
}
