#pragma once

#include "backend/RunningGame.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "kit/QxSingleton.h"

/// Whether the player plays ranked: a choice of this device that only changes what the screens show, such as the
/// rating change after a match. It also keeps the rating of the open match, and once the player has started enough
/// matches it asks, at most once every `TimeoutSuggest` seconds, whether to play ranked.
///
/// The choice and the prompt's history are the preferences "isRanked", "TimestampLastSuggested" and
/// "NeverSuggestRankedAgain". The answers send "ui.winlose.rank.show" or "ui.winlose.rank.hide".
class RankingsManager : public QxSingletonManuallyCreated<RankingsManager> {
public:
    bool isRanked = false;
    /// Of the open match, before and after it.
    int RatingOld = 0;
    int RatingNew = 0;
    int RankOld = 0;
    int RankNew = 0;
    /// The player said "no, never ask".
    bool NeverSuggestRankedAgain = false;
    /// Unix seconds.
    int TimestampLastSuggested = 0;
    /// The least time between two prompts, in seconds.
    int TimeoutSuggest = 7 * 24 * 60 * 60;
    /// A `Popup` that the prompt is made of, under `Canvas`.
    Engine::Template PopupPrefab;
    Engine::Ref<Engine::Canvas> Canvas;
    /// On start, forget the stored choice and history in memory: the player starts unranked and may be asked again.
    /// What is stored stays until the player answers or toggles.
    bool Testing = true;
    /// As last heard from the backend.
    int GamesStarted = 0;
    /// Matches started before the player is asked.
    int ShowAfterXGamesFinished = 10;

    /// Takes the rating and rank of the match.
    void SetRankingFromGame(const Tovaro::RunningGame& runningGame);

    /// Called whenever a match's result is shown. While too few matches are known to have been started, asks the
    /// backend for the count, which counts from the next call on; then prompts if the time has come.
    void CheckSuggest();

    /// The menu's switch.
    void ToggleRanked();

    /// The prompt's three answers.
    void EnableRanked();
    void DisableRanked();
    void NeverAskRanked();

private:
    void Start() override;
    void GetPlayerPrefs();
    void Suggest(int now);
};
