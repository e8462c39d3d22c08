#pragma once

#include "backend/RunningGame.h"
#include "engine/core/Connection.h"
#include "widgets/UITable.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameList {

enum class EntryType { MY_TURN = 0, OTHER_TURN = 1, START_BUTTON = 2 };

/// One row of the lobby's list: a match, or a row that starts a new one.
struct Entry {
    /// Empty for a start row.
    std::string Id;
    std::string Name;
    EntryType Type = EntryType::MY_TURN;
    /// None for a start row. Compared by identity: every reload brings new records.
    std::shared_ptr<const Tovaro::RunningGame> RunningGame;
    /// Unix seconds.
    std::int32_t TimestampLastChange = 0;
    std::int32_t TimestampActionRequired = 0;
    bool IsFinished = false;
    bool IsWinner = false;
    bool IsLooser = false;
    bool IsStartButton = false;
    bool IsWaitingMatchmakingRequest = false;
    bool IsNudgeAllowed = false;

    bool operator==(const Entry&) const = default;
};

/// A finished match whose result a user of this device has seen.
struct SurpriseGame {
    std::string playerId;
    std::string gameId;
    /// Unix seconds: when it was seen.
    std::int32_t timestamp = 0;
};
BOOST_DESCRIBE_STRUCT(SurpriseGame, (), (playerId, gameId, timestamp))

struct SurpriseGames {
    std::vector<SurpriseGame> list;
};
BOOST_DESCRIBE_STRUCT(SurpriseGames, (), (list))

} // namespace GameList

/// The lobby's list of matches: those waiting for the player first, then rows that start new matches, then those
/// waiting for the opponent, then the finished ones. A finished match whose result the player has not seen on this
/// device shows as one waiting for the player, so that opening it reveals the result.
///
/// Every cause of a reload only marks one as due; the next frame does it, so a burst of events costs one request.
class UIGameList : public UITable<GameList::Entry> {
public:
    using Entry = GameList::Entry;
    using EntryType = GameList::EntryType;
    using SurpriseGame = GameList::SurpriseGame;
    using SurpriseGames = GameList::SurpriseGames;

    static constexpr const char* StartRowName = "Start Another Game";
    static constexpr const char* PrefsKey = "surprise_games";

    /// Unix seconds: when the last reload started.
    std::int32_t lastRefreshTimestamp = 0;
    bool refreshDirty = false;
    /// Fewer matches than this are topped up with start rows; there is always at least one.
    std::int32_t FillUpWithStartButtonsTo = 6;
    SurpriseGames surpriseGames;
    /// Seen matches older than this are forgotten when the list starts.
    std::int32_t cullAfterSeconds = 604800;

    /// Marks a reload as due, one that the player asked for: why it failed is theirs to read.
    void Refresh() {
        refreshDirty = true;
        isReloadAsked = true;
    }

protected:
    RowPromise SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) override;
    bool IsContentEntryEqual(const Entry& a, const Entry& b) override { return a == b; }

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void TApi_OnNewRunningGameStateForYou();
    void TApi_OnNewRunRequest();
    void MarkDirtyWhileShown();

    void Reload();
    /// The rows for the backend's list, in the order shown; `playerId` is whose results count as seen.
    std::vector<Entry> Arrange(std::vector<Tovaro::RunningGame> games, const std::string& playerId) const;
    void addGameToSurpriseList(const std::string& gameId, const std::string& playerId, std::int32_t timestamp);
    bool isGameInSurpriseList(const std::string& gameId, const std::string& playerId) const;
    void cullSurpriseGamesInPrefs();
    void getSurpriseGamesFromPrefs();
    void setSurpriseGamesToPrefs();

    Engine::Connection newStateForYou;
    Engine::Connection newRunRequest;
    Engine::Connection focusChanged;
    /// The reload that is due was asked for by the player.
    bool isReloadAsked = false;
    /// The rows are the tutorial's scripted ones, which lead nowhere once it has ended.
    bool isScripted = false;
    /// The session whose matches the rows are: another account's rows are not this player's to open.
    std::string listSession;
};
