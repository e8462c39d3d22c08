/*
 * Checks which rows the match list shows, in which order, and when it loads them again. The mocked
 * backend answers from the games vector, StartList builds the list, and Rows turns its entries
 * into one line of text to compare. A test that changes the vector must cause a reload and let
 * frames run before it looks again. Seen results are kept in the preferences, so some tests write
 * that store before the list starts.
 */
#include "shell/screens/UIGameList.h"

#include "backend/BackendTrackingDisabled.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"
#include "kit/QxObjectRecycler.h"
#include "playfield/Data.h"
#include "shell/services/Notifications.h"
#include "support/InterfaceTest.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace Engine;
using testing::ElementsAre;
using testing::Return;

namespace {

// Seven days in seconds: 7 * 24 * 3600.
constexpr int Week = 604800;

// Name and id are the same, so that Rows, which prints names, also identifies the match.
Tovaro::RunningGame Match(std::string id, int lastChange, bool isMyTurn = true) {
    return {.Id = id,
            .Name = id,
            .Opponent = Tovaro::Player{.Id = "p-" + id, .Name = id},
            .IsMyTurn = isMyTurn,
            .TimestampLastChange = lastChange};
}

// A finished match waits for nobody's turn, and exactly one of the winner and looser flags is set.
Tovaro::RunningGame Finished(std::string id, int lastChange, bool isWinner) {
    Tovaro::RunningGame game = Match(std::move(id), lastChange, false);
    game.IsFinished = true;
    game.IsWinner = isWinner;
    game.IsLooser = !isWinner;
    return game;
}

class MatchList : public InterfaceTest {
public:
    // The backend's callbacks point into this fixture, so it has to be shut down along with it.
    ~MatchList() override { TApi::Shutdown(); }

protected:
    MatchList() {
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            // TApi takes ownership of the backend below; this plain pointer is kept for setting
            // expectations and is valid until the shutdown.
            backend = made.get();
            ON_CALL(*backend, LoadSession())
                .WillByDefault(Return(Tovaro::Session{
                    .Id = "s-mira", .Me = {.Id = "u-mira", .Name = "mira", .Player = {.Id = "p-mira"}}}));
            // Reads the vector at the time of the call, so a later change shows up with the next
            // load.
            ON_CALL(*backend, ListRunningGames).WillByDefault([this](Tovaro::SessionArg) {
                return Promise<std::vector<Tovaro::RunningGame>>::Resolved(games);
            });
            return TApi::Backends{.Main = std::move(made),
                                  .Tracking = std::make_unique<Tovaro::BackendTrackingDisabled>()};
        });
        Spawn<QxObjectRecycler>();
    }

    // Kept out of the constructor so that a test can prepare matches and the store first. The two
    // frames let the list start and fill itself.
    Ref<UIGameList> StartList() {
        SceneObject& view = AddRect(canvas->Object(), "List", {390, 700}).Object();
        list = view.AddComponent<UIGameList>();
        list->ContentRect = AddRect(view, "Content", {390, 700});
        list->ContentTemplate = {"Row", [](SceneObject& row) { row.AddComponent<RectTransform>(); }};
        Frames(2);
        return list;
    }

    /// "Name:type" of every row, with "*" for a finished one: "+" for a start row.
    std::string Rows() const {
        std::ostringstream rows;
        for (const UIGameList::Entry& entry : list->ListReadOnly().get()) {
            // Writes a space before every row but the first, as nothing has been written until
            // then.
            rows << (rows.tellp() > 0 ? " " : "");
            if (entry.IsStartButton) {
                rows << "+";
                continue;
            }
            // The type is printed as its number: in these tests 0 is a row that waits for the
            // player and 1 one that does not.
            rows << entry.Name << ":" << static_cast<int>(entry.Type) << (entry.IsFinished ? "*" : "");
        }
        return rows.str();
    }

    static void StoreSeen(const std::string& json) { Preferences::SetString("surprise_games", json); }

    testing::NiceMock<MockBackend>* backend = nullptr;
    std::vector<Tovaro::RunningGame> games;
    Ref<UIGameList> list;
};

} // namespace

TEST_F(MatchList, FillsUpWithStartRowsAndAlwaysKeepsOne) {
    const struct {
        int Matches;
        // The list is filled up to seven rows, but one start row remains however many matches
        // there are: 5 matches get 2, while 6 and 9 both get 1.
        int StartRows;
    } cases[] = {{0, 7}, {1, 6}, {5, 2}, {6, 1}, {9, 1}};
    StartList();
    for (const auto& c : cases) {
        games.clear();
        for (int i = 0; i < c.Matches; ++i) {
            // Turns alternate, so the start rows are counted with matches on both sides of them.
            games.push_back(Match("m" + std::to_string(i), 100 + i, i % 2 == 0));
        }
        list->Refresh();
        Frame();
        const std::vector<UIGameList::Entry>& rows = list->ListReadOnly().get();
        EXPECT_EQ(std::ranges::count_if(rows, &UIGameList::Entry::IsStartButton), c.StartRows) << c.Matches;
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.Matches + c.StartRows));
        EXPECT_EQ(list->Rows().size(), rows.size()) << "one row object for each entry";
        if (c.Matches == 0) {
            EXPECT_EQ(rows.front().Name, "Start Another Game");
        }
    }
}

// The store holds four seen results, one of them by another user. The matches are given out of
// order on purpose, so that neither their place nor the kind of result matches the expected rows
// by chance.
TEST_F(MatchList, PutsWhatWaitsForThePlayerFirstAndUnseenResultsWithIt) {
    const int now = TimeUtils::UnixTimeNow();
    games = {Match("late", 300),           Finished("seen-l", 5, false), Match("theirs", 50, false),
             Finished("seen-w", 10, true), Finished("other", 20, true),  Match("early", 100),
             Finished("new-l", 1, false),  Finished("seen-w2", 2, true)};
    // Seen by mira, but "other" only by another user of this device.
    StoreSeen(R"({"list":[{"playerId":"u-mira","gameId":"seen-w","timestamp":)" + std::to_string(now) +
              R"(},{"playerId":"u-mira","gameId":"seen-w2","timestamp":)" + std::to_string(now) +
              R"(},{"playerId":"u-mira","gameId":"seen-l","timestamp":)" + std::to_string(now) +
              R"(},{"playerId":"u-anna","gameId":"other","timestamp":)" + std::to_string(now) + "}]}");
    StartList();
    // Matches on the player's turn come first, the oldest change leading: early (100), then late
    // (300). Unseen results follow without the finished mark, so they don't give away that they
    // have ended. Behind the start row come the opponent's turn and the seen results, wins before
    // losses: seen-w2 (2), seen-w (10), seen-l (5).
    EXPECT_EQ(Rows(), "early:0 late:0 other:0 new-l:0 + theirs:1 seen-w2:1* seen-w:1* seen-l:1*");

    // Opening the unseen result makes it seen, for this user.
    QxMessenger::Broadcast<const Tovaro::RunningGame&>("no.more.surprise", Finished("other", 20, true));
    list->Refresh();
    Frame();
    // Now seen, "other" moves behind the start row and gets its finished mark. With change time 20
    // it is the last of the wins, but still ahead of the lost match.
    EXPECT_EQ(Rows(), "early:0 late:0 new-l:0 + theirs:1 seen-w2:1* seen-w:1* other:1* seen-l:1*");
    EXPECT_THAT(Preferences::GetString("surprise_games"),
                testing::HasSubstr(R"({"playerId":"u-mira","gameId":"other")"));

    // A second announcement of the same match must not add it again; it leaves a warning, which is
    // taken from the log here.
    QxMessenger::Broadcast<const Tovaro::RunningGame&>("no.more.surprise", Finished("other", 20, true));
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("game is already in surprise list"));
}

TEST_F(MatchList, ForgetsSeenResultsAfterAWeek) {
    const int now = TimeUtils::UnixTimeNow();
    // The two entries lie on either side of the limit: exactly a week old is forgotten, one second
    // younger is kept.
    StoreSeen(R"({"list":[{"playerId":"u-mira","gameId":"old","timestamp":)" + std::to_string(now - Week) +
              R"(},{"playerId":"u-mira","gameId":"recent","timestamp":)" + std::to_string(now - Week + 1) + "}]}");
    games = {Finished("old", 1, true), Finished("recent", 2, true)};
    StartList();
    // With its entry gone, "old" counts as unseen again and returns to the top.
    EXPECT_EQ(Rows(), "old:0 + + + + + recent:1*");
    // The expired entry is also removed from the stored text, not just skipped while reading.
    EXPECT_EQ(Preferences::GetString("surprise_games"),
              R"({"list":[{"playerId":"u-mira","gameId":"recent","timestamp":)" + std::to_string(now - Week + 1) +
                  "}]}");
}

TEST_F(MatchList, ABurstOfCausesGivesOneReloadAndAHiddenListIgnoresTheBus) {
    StartList();
    // Four causes follow without a frame between them, and together they may lead to a single
    // load.
    EXPECT_CALL(*backend, ListRunningGames).Times(1);
    QxMessenger::Broadcast("gamelist.refresh");
    QxMessenger::Broadcast<Notifications::Message>("notification", {});
    backend->SendOnNewRunningGameStateForYou(Match("m", 1));
    list->Refresh();
    Frames(3);
    // Checks the count now and clears it, so that the next part starts with an expectation of its
    // own.
    testing::Mock::VerifyAndClearExpectations(backend);

    // Hidden, it ignores the bus, and reloads once when it is shown again.
    EXPECT_CALL(*backend, ListRunningGames).Times(0);
    list->Object().SetActive(false);
    QxMessenger::Broadcast("gamelist.refresh");
    QxMessenger::Broadcast<Notifications::Message>("notification", {});
    Frames(3);
    testing::Mock::VerifyAndClearExpectations(backend);
    EXPECT_CALL(*backend, ListRunningGames).Times(1);
    list->Object().SetActive(true);
    Frames(3);
    testing::Mock::VerifyAndClearExpectations(backend);

    // A turn's notification alone reloads a shown list.
    EXPECT_CALL(*backend, ListRunningGames).Times(1);
    QxMessenger::Broadcast<Notifications::Message>("notification", {});
    Frames(3);
}

TEST_F(MatchList, DropsTheTutorialsRowsOnceItHasEnded) {
    // Must exist before the list starts, so that the list loads its first rows as part of the
    // tutorial.
    Data& data = *Spawn<Data>();
    data.IsTutorialActive = true;
    games = {Match("Anna", 10)};
    StartList();
    ASSERT_EQ(Rows(), "Anna:0 + + + + + +");
    // Its rows lead to no match of the account's, which the sign-up at its end lists next.
    data.IsTutorialActive = false;
    Frame();
    // All rows go, the start rows included, until the next load brings new ones.
    EXPECT_EQ(Rows(), "");
    games = {Match("Benjamin", 10)};
    QxMessenger::Broadcast("gamelist.refresh");
    Frames(2);
    EXPECT_EQ(Rows(), "Benjamin:0 + + + + + +");
}

TEST_F(MatchList, ShowsNoRowOfAnotherAccount) {
    games = {Match("Anna", 10)};
    StartList();
    ASSERT_EQ(Rows(), "Anna:0 + + + + + +");
    // Left unresolved, so that the first reload is still open when the account changes. Later
    // loads are answered at once from the vector.
    const Promise<std::vector<Tovaro::RunningGame>> late;
    EXPECT_CALL(*backend, ListRunningGames).WillOnce(Return(late)).WillRepeatedly([this](Tovaro::SessionArg) {
        return Promise<std::vector<Tovaro::RunningGame>>::Resolved(games);
    });
    list->Refresh();
    Frame();

    // Another player signs in before mira's list arrives: her rows go at once, and the late answer is dropped.
    TApi::Session = Tovaro::Session{.Id = "s-ole", .Me = {.Id = "u-ole", .Name = "ole", .Player = {.Id = "p-ole"}}};
    games = {Match("Benjamin", 10)};
    Frames(2);
    EXPECT_EQ(Rows(), "Benjamin:0 + + + + + +");
    // The old answer arrives after the new list is shown and must not replace it.
    late.Resolve({Match("Anna", 10)});
    Frames(2);
    EXPECT_EQ(Rows(), "Benjamin:0 + + + + + +");
}

TEST_F(MatchList, ADamagedStoreOfSeenResultsCountsAsEmpty) {
    // The text breaks off in the middle of an entry, so it cannot be parsed.
    StoreSeen("{\"list\":[{\"gameId\":");
    games = {Finished("done", 1, true)};
    StartList();
    // With no readable store, the finished match counts as unseen and is listed as waiting for the
    // player.
    EXPECT_EQ(Rows(), "done:0 + + + + + +");
    EXPECT_EQ(log.Take(LogType::Warning).size(), 1U);
}
