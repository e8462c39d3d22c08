/*
 * Loads the player's matches, arranges them into rows and remembers in the preferences which
 * results the player has seen. Most causes for a reload, such as messages, backend events,
 * regained focus or being shown, only set a flag; Update turns it into at most one reload a frame,
 * after it has cleared rows left from a tutorial or another session. The answer passes through
 * Arrange to the table, which fills the rows by SetContent. Arrange relies on the seen results
 * that Start reads from the preferences.
 */
#include "shell/screens/UIGameList.h"

#include "backend/StringSerializationAPI.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "shell/screens/UIGame.h"
#include "shell/services/Notifications.h"
#include "widgets/UIModal.h"
#include "widgets/UIWorking.h"

#include <algorithm>
#include <exception>
#include <ranges>
#include <utility>

namespace {

bool IsTutorialRunning() {
    const Engine::Ref<Data> data = Data::Instance();
    return data && data->IsTutorialActive;
}

std::string SessionUserId() {
    return TApi::Session ? TApi::Session->Me.Id : std::string();
}

// Orders the matches before they become rows: the player's turn 0, won 10, lost 20, the rest 30.
// The result is asked first, so a won match still marked as the player's turn gets 10.
int ResultKey(const Tovaro::RunningGame& game) {
    if (game.IsWinner) {
        return 10;
    }
    if (game.IsLooser) {
        return 20;
    }
    return game.IsMyTurn ? 0 : 30;
}

// The final place of a row: the player's turn 1, start rows 5, the opponent's turn 30, finished
// matches 50. It reads the entry and not the match, so an unseen result that Arrange presents as
// the player's turn gets 1.
int PlaceKey(const GameList::Entry& entry) {
    if (entry.IsFinished) {
        return 50;
    }
    if (entry.IsStartButton) {
        return 5;
    }
    return entry.Type != GameList::EntryType::MY_TURN ? 30 : 1;
}

} // namespace

UIGameList::RowPromise UIGameList::SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) {
    (void)idx;
    if (const Engine::Ref<UIGame> row = contentEntry.GetComponent<UIGame>()) {
        row->Entry = entry;
        row->Refresh();
    }
    return std::nullopt;
}

void UIGameList::Start() {
    // Has to come before the culling, which works on the list in memory and writes that back.
    getSurpriseGamesFromPrefs();
    cullSurpriseGamesInPrefs();
    refreshDirty = true;
    QxMessenger::AddListener("gamelist.refresh", Object(), [this] { MarkDirtyWhileShown(); });
    QxMessenger::AddListener<Notifications::Message>("notification", Object(),
                                                     [this](const Notifications::Message&) { MarkDirtyWhileShown(); });
    QxMessenger::AddListener<const Tovaro::RunningGame&>(
        "no.more.surprise", Object(), [this](const Tovaro::RunningGame& game) {
            // Results are remembered per player, so another account on the same device still has
            // its own to discover. Without a match id or a player id there is nothing to remember
            // them by.
            if (!game.Id.empty() && TApi::Session && !TApi::Session->Id.empty() && !TApi::Session->Me.Id.empty() &&
                game.IsFinished) {
                addGameToSurpriseList(game.Id, TApi::Session->Me.Id, TimeUtils::UnixTimeNow());
            }
        });
}

void UIGameList::OnEnable() {
    // What happened while the list was hidden, under another screen, reaches it now.
    refreshDirty = true;
    // Connected while the list is enabled and cut in OnDisable. Events missed in between do no
    // harm, since being shown sets the flag anyway.
    newStateForYou = TApi::OnNewRunningGameStateForYou.Connect(
        [self = Engine::Ref(this)](const Tovaro::RunningGame&) { self->TApi_OnNewRunningGameStateForYou(); });
    newRunRequest = TApi::OnNewRunRequest.Connect(
        [self = Engine::Ref(this)](const Tovaro::RunningGameRequest&) { self->TApi_OnNewRunRequest(); });
    focusChanged = Engine::FocusChanged().Connect([self = Engine::Ref(this)](bool focus) {
        // A clock set back since the last reload waits for the next cause.
        if (focus && TimeUtils::UnixTimeNow() - self->lastRefreshTimestamp >= 0) {
            self->refreshDirty = true;
        }
    });
}

void UIGameList::OnDisable() {
    newStateForYou.Disconnect();
    newRunRequest.Disconnect();
    focusChanged.Disconnect();
}

void UIGameList::Update() {
    // The flag was set by an answer that came during the tutorial; those rows go as soon as the
    // tutorial is over.
    if (isScripted && !IsTutorialRunning()) {
        isScripted = false;
        List().set({});
    }
    // Rows belong to the session they were loaded for. A change clears them at once, but asks for
    // a reload only if there is a session now; a flag already set stays set.
    if (listSession != TApi::SessionId()) {
        listSession = TApi::SessionId();
        List().set({});
        refreshDirty = refreshDirty || TApi::HasSession();
    }
    if (refreshDirty) {
        // Cleared before the reload, so a cause that arises while the request runs marks the list
        // again and is not lost.
        refreshDirty = false;
        Reload();
    }
}

void UIGameList::TApi_OnNewRunningGameStateForYou() {
    refreshDirty = true;
}

void UIGameList::TApi_OnNewRunRequest() {
    refreshDirty = true;
}

void UIGameList::MarkDirtyWhileShown() {
    if (Object().IsActiveInHierarchy()) {
        refreshDirty = true;
    }
}

void UIGameList::Reload() {
    // Taken when the request starts, not when it is answered; the focus handler measures against
    // it.
    lastRefreshTimestamp = TimeUtils::UnixTimeNow();
    // Read and cleared in one step, so the right to show a failure message counts for this one
    // request.
    const bool isAsked = std::exchange(isReloadAsked, false);
    UIWorking::Watch(TApi::ListRunningGames())
        .Done(
            [self = Engine::Ref(this), session = TApi::SessionId()](const std::vector<Tovaro::RunningGame>& games) {
                // An answer for a session that has ended meanwhile is dropped, so one account's
                // matches do not appear under another.
                if (self && session == TApi::SessionId()) {
                    self->isScripted = IsTutorialRunning();
                    self->listSession = session;
                    self->List().set(self->Arrange(games, SessionUserId()));
                }
            },
            [self = Engine::Ref(this), isAsked, session = TApi::SessionId()](const Engine::Failure& failure) {
                // A reload of its own accord fails quietly: the rows stay as they were, and the next cause tries again.
                const Engine::Ref<UIModal> modal = UIModal::Instance();
                if (isAsked && self && self->Object().IsActiveInHierarchy() && session == TApi::SessionId() && modal) {
                    modal->Show(failure.Message());
                }
            });
}

std::vector<UIGameList::Entry> UIGameList::Arrange(std::vector<Tovaro::RunningGame> games,
                                                   const std::string& playerId) const {
    // Within one key, the match that has gone unchanged longest comes first.
    std::ranges::stable_sort(games, [](const Tovaro::RunningGame& a, const Tovaro::RunningGame& b) {
        const int keyA = ResultKey(a);
        const int keyB = ResultKey(b);
        return keyA != keyB ? keyA < keyB : a.TimestampLastChange < b.TimestampLastChange;
    });

    std::vector<Entry> entries;
    // There is at least one start row. Filling up to 5, for example, 2 matches give 3 + 1 = 4
    // start rows, and 7 matches give 0 + 1 = 1. The size is cast to int so that the difference can
    // go below zero instead of wrapping round.
    const int starts = std::max(0, FillUpWithStartButtonsTo - static_cast<int>(games.size())) + 1;
    entries.reserve(games.size() + starts);
    for (int i = 0; i < starts; ++i) {
        entries.push_back({.Name = StartRowName, .Type = EntryType::START_BUTTON, .IsStartButton = true});
    }
    for (Tovaro::RunningGame& game : games) {
        Entry entry{.Id = game.Id,
                    .Name = game.VisibleName(),
                    .Type = game.IsMyTurn ? EntryType::MY_TURN : EntryType::OTHER_TURN,
                    .TimestampLastChange = game.TimestampLastChange,
                    .TimestampActionRequired = game.TimestampActionRequired,
                    .IsFinished = game.IsFinished,
                    .IsWinner = game.IsWinner,
                    .IsLooser = game.IsLooser,
                    .IsWaitingMatchmakingRequest = game.IsWaitingMatchmakingRequest,
                    .IsNudgeAllowed = game.IsNudgeAllowed};
        // Moves the match away, so the fields above had to be read first and the code below uses
        // the entry. Copies of the entry share this one constant match.
        entry.RunningGame = std::make_shared<const Tovaro::RunningGame>(std::move(game));
        // An unseen result waits to be discovered by opening the match.
        if (entry.IsFinished && !isGameInSurpriseList(entry.Id, playerId)) {
            // Only the entry is changed; the match it points to keeps its true result.
            entry.Type = EntryType::MY_TURN;
            entry.IsFinished = entry.IsWinner = entry.IsLooser = false;
        }
        entries.push_back(std::move(entry));
    }
    // Being stable, this keeps the earlier order within each place. An open turn and an unseen win
    // both have 1 and stay in that order, followed by the start rows, the opponents' turns and the
    // results already seen.
    std::ranges::stable_sort(entries, {}, PlaceKey);
    return entries;
}

void UIGameList::addGameToSurpriseList(const std::string& gameId, const std::string& playerId, std::int32_t timestamp) {
    // Keeps one entry for each match and player, with the time of the first sighting.
    if (isGameInSurpriseList(gameId, playerId)) {
        Engine::Log::Warning("game is already in surprise list");
        return;
    }
    surpriseGames.list.push_back({.playerId = playerId, .gameId = gameId, .timestamp = timestamp});
    setSurpriseGamesToPrefs();
}

bool UIGameList::isGameInSurpriseList(const std::string& gameId, const std::string& playerId) const {
    return std::ranges::any_of(surpriseGames.list, [&](const SurpriseGame& seen) {
        return seen.gameId == gameId && seen.playerId == playerId;
    });
}

void UIGameList::cullSurpriseGamesInPrefs() {
    const std::int32_t now = TimeUtils::UnixTimeNow();
    // Runs from the back, so erasing moves only entries already checked. The index is tested
    // before it is lowered, so an empty list skips the loop.
    for (std::size_t i = surpriseGames.list.size(); i-- > 0;) {
        // An entry exactly as old as the limit goes too. Once it is gone, a finished match that
        // the backend still lists counts as unseen again.
        if (now - surpriseGames.list[i].timestamp >= cullAfterSeconds) {
            surpriseGames.list.erase(surpriseGames.list.begin() + static_cast<std::ptrdiff_t>(i));
            setSurpriseGamesToPrefs();
        }
    }
}

void UIGameList::getSurpriseGamesFromPrefs() {
    // With nothing saved yet, the empty object is parsed the same way as a saved list.
    const std::string text = Engine::Preferences::GetString(PrefsKey, "{}");
    try {
        surpriseGames = StringSerializationAPI::Deserialize<SurpriseGames>(text);
    } catch (const std::exception& e) {
        // A damaged preference only costs the player the surprise of results seen before.
        Engine::Log::Warning("surprise games could not be read: {}", e.what());
        surpriseGames = {};
    }
}

// Writes the whole list under its one key, after an addition as well as after each removal.
void UIGameList::setSurpriseGamesToPrefs() {
    Engine::Preferences::SetString(PrefsKey, StringSerializationAPI::Serialize(surpriseGames));
    Engine::Log::Guard([] { Engine::Preferences::Save(); });
}
