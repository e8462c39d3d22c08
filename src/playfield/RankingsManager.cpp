/*
 * Reads the stored choice once on start; from then on decisions rest on the fields in memory, and
 * each answer or toggle writes its field and its preference together. `CheckSuggest` tests the
 * conditions, `Suggest` builds the prompt, and the prompt's buttons call back into the public
 * answer methods.
 */
#include "playfield/RankingsManager.h"

#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "config/Version.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "kit/QxMessenger.h"
#include "kit/QxSceneObjectExtension.h"
#include "widgets/Popup.h"

#include <cstdint>
#include <stdexcept>

namespace {

void Track(const std::string& eventId) {
    TApi::Track("none", eventId, "none", Version::Nr);
}

} // namespace

void RankingsManager::Start() {
    GetPlayerPrefs();
}

void RankingsManager::GetPlayerPrefs() {
    TimestampLastSuggested = Engine::Preferences::GetInt("TimestampLastSuggested");
    isRanked = Engine::Preferences::GetInt("isRanked") == 1;
    NeverSuggestRankedAgain = Engine::Preferences::GetInt("NeverSuggestRankedAgain") == 1;
    // Comes after the reads, so that it overrides them.
    if (Testing) {
        TimestampLastSuggested = 0;
        isRanked = false;
        NeverSuggestRankedAgain = false;
    }
}

void RankingsManager::SetRankingFromGame(const Tovaro::RunningGame& runningGame) {
    RatingOld = runningGame.RatingOld;
    RatingNew = runningGame.RatingNew;
    RankOld = runningGame.RankOld;
    RankNew = runningGame.RankNew;
}

void RankingsManager::CheckSuggest() {
    // Once the known count reaches the threshold, the backend is not asked again.
    if (GamesStarted < ShowAfterXGamesFinished && TApi::Session) {
        TApi::GetMatchesStarted(TApi::Session->Me.Player)
            .Then([self = Engine::Ref(this)](int started) {
                // The reply may arrive after this component is gone, hence the `Ref` and the test.
                if (self) {
                    self->GamesStarted = started;
                }
            })
            .Catch([](const Engine::Failure&) {
                Engine::Log::Error("something went wrong with getting the local players matches started");
            });
    }
    const int now = TimeUtils::UnixTimeNow();
    // Wide, since a stored time may be anything.
    const std::int64_t since = std::int64_t{now} - TimestampLastSuggested;
    // With the default timeout of 604800 seconds, a prompt at 1000000 holds back the next until
    // 1604800. A stored time in the future makes `since` negative, which holds the prompt back
    // too.
    if (!isRanked && !NeverSuggestRankedAgain && since >= TimeoutSuggest && GamesStarted >= ShowAfterXGamesFinished) {
        Suggest(now);
    }
}

void RankingsManager::Suggest(int now) {
    // Recorded before the prompt is built, so that a prefab that fails below is not tried again at
    // the next result but only after the timeout.
    TimestampLastSuggested = now;
    Engine::Preferences::SetInt("TimestampLastSuggested", now);
    Engine::Log::Guard([] { Engine::Preferences::Save(); });

    Engine::SceneObject& prompt =
        Engine::Scene::Instantiate(PopupPrefab, Canvas ? Engine::Ref(Canvas->Object()) : nullptr);
    const auto popups = QxSceneObjectExtension::EnumComponentsDeep<Popup>(prompt).ToVector();
    // The buttons are the `Popup`'s, so an instance without one could not be answered; it is
    // removed before the throw.
    if (popups.empty()) {
        Destroy(prompt);
        throw std::runtime_error("The ranked-play prompt has no Popup");
    }
    // Makes a button handler from a member function: it runs the choice if the manager still
    // exists, and removes the prompt either way.
    const auto answer = [self = Engine::Ref(this), prompt = Engine::Ref(prompt)](void (RankingsManager::*choice)()) {
        return [self, prompt, choice] {
            if (self) {
                ((*self).*choice)();
            }
            Destroy(prompt);
        };
    };
    popups.front()->Setup("Want to play ranked?",
                          "Do you want to play ranked games and compare yourself with others or do you play just for "
                          "fun? ",
                          "yes, ranked", answer(&RankingsManager::EnableRanked), "no, for fun",
                          answer(&RankingsManager::DisableRanked), "no, never ask",
                          answer(&RankingsManager::NeverAskRanked));
    prompt.SetActive(true);
}

void RankingsManager::EnableRanked() {
    Track("ranked_on_initial");
    // Set before the broadcast, so that a listener that reads `isRanked` sees the new value.
    isRanked = true;
    Engine::Preferences::SetInt("isRanked", 1);
    QxMessenger::Broadcast("ui.winlose.rank.show");
    Engine::Preferences::Save();
}

void RankingsManager::DisableRanked() {
    Track("ranked_off_initial");
    isRanked = false;
    Engine::Preferences::SetInt("isRanked", 0);
    QxMessenger::Broadcast("ui.winlose.rank.hide");
    Engine::Preferences::Save();
}

void RankingsManager::ToggleRanked() {
    // Named before the flip, after the state being entered: an unranked player sends "ranked_on".
    Track(isRanked ? "ranked_off" : "ranked_on");
    isRanked = !isRanked;
    Engine::Preferences::SetInt("isRanked", isRanked ? 1 : 0);
    Engine::Preferences::Save();
}

void RankingsManager::NeverAskRanked() {
    Track("ranked_never_ask_again");
    // `isRanked` stays as it is; this flag alone makes `CheckSuggest` hold back, and
    // `ToggleRanked` still works.
    NeverSuggestRankedAgain = true;
    Engine::Preferences::SetInt("NeverSuggestRankedAgain", 1);
    Engine::Preferences::Save();
}
