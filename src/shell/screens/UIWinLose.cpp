/*
 * Drives the end-of-match panel from broadcast messages. `Start` registers the listeners and
 * splits the quote texts once, so that each result only picks from ready lines. `Show` sets the
 * banner, quote, rating, controls and toggle together, and `Hide` gives the play controls back.
 * The helpers skip references that are not set.
 */
#include "shell/screens/UIWinLose.h"

#include "engine/core/SceneObject.h"
#include "kit/QxMessenger.h"
#include "kit/QxRandomHelper.h"
#include "playfield/RankingsManager.h"
#include "rules/Balancing.h"

#include <fmt/core.h>

#include <algorithm>
#include <ranges>
#include <string_view>

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetActive(const Engine::Ref<Engine::Label>& label, bool active) {
    if (label) {
        label->Object().SetActive(active);
    }
}

void SetText(const Engine::Ref<Engine::Label>& label, std::string text) {
    if (label) {
        label->Text = std::move(text);
    }
}

// Splits at line feeds, trims both ends and drops what is then empty. The carriage return counts
// as a blank, so "  Well played \r\n\r\nOuch" gives "Well played" and "Ouch".
std::vector<std::string> Lines(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\v\f";
    std::vector<std::string> lines;
    for (const auto piece : text | std::views::split('\n')) {
        std::string_view line(piece.begin(), piece.end());
        // In a line of blanks alone nothing is found and the result is `npos`, the largest value;
        // `min` cuts it to the line's length, which empties the line.
        line.remove_prefix(std::min(line.find_first_not_of(Blanks), line.size()));
        // For "ab  " the last character found is at 1, so 2 are kept and 2 removed. On an empty
        // line `npos + 1` wraps to 0, and nothing is removed.
        line.remove_suffix(line.size() - std::min(line.find_last_not_of(Blanks) + 1, line.size()));
        if (!line.empty()) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

// The check keeps `PickRandom` from having to choose among no lines; an empty quote is shown
// instead.
std::string PickFrom(const std::vector<std::string>& lines) {
    return lines.empty() ? "" : QxRandomHelper::PickRandom(lines);
}

} // namespace

void UIWinLose::Start() {
    const Engine::Ref<Engine::SceneObject> self = Object();
    QxMessenger::AddListener("ui.winlose.win", self, [this] { Show(true); });
    QxMessenger::AddListener("ui.winlose.lose", self, [this] { Show(false); });
    QxMessenger::AddListener("ui.winlose.draw", self, [this] { SetActive(Group, false); });
    QxMessenger::AddListener("ui.winlose.hide", self, [this] { Hide(); });
    QxMessenger::AddListener("ui.winlose.rank.show", self, [this] { ShowRankChange(); });
    QxMessenger::AddListener("ui.winlose.rank.hide", self, [this] { HideRankChange(); });
    quoteLinesWin = Lines(QuotesWin);
    quoteLinesLose = Lines(QuotesLose);
}

std::string UIWinLose::GetQuoteWin() const {
    return PickFrom(quoteLinesWin);
}

std::string UIWinLose::GetQuoteLose() const {
    return PickFrom(quoteLinesLose);
}

void UIWinLose::Show(bool isWin) {
    SetActive(Group, true);
    SetActive(Win, isWin);
    SetActive(Lose, !isWin);
    SetActive(QuoteTextWin, isWin);
    SetActive(QuoteTextLose, !isWin);
    SetText(QuoteTextWin, GetQuoteWin());
    SetText(QuoteTextLose, GetQuoteLose());

    const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
    if (rankings) {
        rankings->CheckSuggest();
    }
    if (rankings && rankings->isRanked) {
        ShowRankChange();
    } else {
        HideRankChange();
    }
    ShowRematchButtons(true);
    SetActive(ToggleButton, true);
    SetToggleLabel("show board");
    // Has to agree with the group shown above. Left true from an earlier match, it would make the
    // first press show a panel that is already visible.
    toggled = false;
}

void UIWinLose::ShowRankChange() {
    SetActive(RankingText, true);
    const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
    // Without a manager this is 0, so a positive value also proves that `rankings` is set, which
    // the branch below relies on. With 0 the text becomes empty, which also clears an earlier
    // match's rating.
    const int ratingNew = rankings ? rankings->RatingNew : 0;
    std::string text;
    if (ratingNew > 0) {
        // A player without a rating before the match had the rating that every player starts with.
        const int ratingOld = rankings->RatingOld > 0 ? rankings->RatingOld : Balancing::InitialRating;
        // From 1480 to 1500 this is 20, shown as "(+20)" with the green arrow.
        const int delta = ratingNew - ratingOld;
        text = fmt::format("Rating: {}<size=75%> ({}) </size>{}<br>", ratingNew, PrettyNumber(delta), Arrow(delta));
    }
    SetText(RankingText, std::move(text));
}

void UIWinLose::HideRankChange() {
    SetActive(RankingText, false);
}

std::string UIWinLose::PrettyNumber(int delta) {
    if (delta == 0) {
        return "+-0";
    }
    // Only the plus must be added, since a negative number brings its own minus.
    return delta > 0 ? fmt::format("+{}", delta) : fmt::format("{}", delta);
}

std::string UIWinLose::Arrow(int delta) {
    if (delta == 0) {
        return "";
    }
    return delta > 0 ? R"(<color="green">^</color>)" : R"(<color="red">v</color>)";
}

// One flag drives both sets in opposite directions, so a call cannot leave an after-match control
// showing beside a play control.
void UIWinLose::ShowRematchButtons(bool visible) {
    for (const auto& control : {ButtonUndo, ButtonConfirm, ButtonHistoryBack, ButtonHistoryNext}) {
        SetActive(control, !visible);
    }
    for (const auto& control : {ButtonRematch, Spacer, ButtonNext, SocialButtonGroup}) {
        SetActive(control, visible);
    }
}

void UIWinLose::Hide() {
    SetActive(Group, false);
    ShowRematchButtons(false);
    SetActive(ToggleButton, false);
}

void UIWinLose::Toggle() {
    // `toggled` still holds the state before this press: true means that the panel is hidden and
    // now comes back. The label names what the following press will do.
    if (toggled) {
        SetToggleLabel("show board");
        SetActive(Group, true);
    } else {
        SetToggleLabel("show result");
        SetActive(Group, false);
    }
    toggled = !toggled;
}

void UIWinLose::SetToggleLabel(const std::string& text) {
    if (!ToggleButton) {
        return;
    }
    const auto labels = ToggleButton->GetComponentsInChildren<Engine::Label>();
    // The first label found serves as the caption; a button without one is left alone.
    if (!labels.empty()) {
        labels.front()->Text = text;
    }
}
