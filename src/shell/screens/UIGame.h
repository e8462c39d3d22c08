#pragma once

#include "engine/core/Routine.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"
#include "shell/screens/UIGameList.h"
#include "widgets/UIBlinking.h"

#include <cstdint>
#include <optional>
#include <string>

/// One row of the lobby's list: a match, with its state, opponent, time left, nudge and unread chat, or a row that
/// starts a new match. A tap opens the match or starts one. Its label ("match-new", "match-play", "match-wait",
/// "match-winner", "match-looser") lets the tutorial disable or highlight rows of a kind.
class UIGame : public Engine::Component {
public:
    enum class ButtonType { NEW = 0, PLAY = 1, WAIT = 2, WINNER = 3, LOOSER = 4 };

    /// The state icon.
    Engine::Ref<Engine::Picture> Image;
    Engine::Ref<Engine::Picture> Avatar;
    /// In `Avatar` while there is no opponent to show, and while the opponent's picture loads.
    Engine::Sprite FallbackAvatar;
    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::Label> TimeText;
    /// Set by the list.
    UIGameList::Entry Entry;
    /// Left as the row was made.
    Engine::Ref<Engine::Picture> Background;
    /// May be none.
    Engine::Ref<Engine::SceneObject> NudgeButton;
    Engine::Ref<Engine::Picture> ChatBubble;
    ButtonType Type = ButtonType::NEW;
    std::string CurrentTutorialLabel;
    /// The first of the row's children, taken when the row starts.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<UIBlinking> blinking;

    /// Bound to the row's button.
    void Select();
    /// Bound to the nudge button.
    void Nudge();
    /// Brings the row up to date with `Entry`; the row also calls it every second.
    void Refresh();
    /// "2h", "59m", "45s", or "n/a" for a match that has not changed yet.
    std::string TimeLeft() const;

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    Engine::Routine CoRefresh();

    void ShowAvatar(const std::string& url);
    void TutorialStep();
    void ApplyLook();
    void ChatBubbleStep();

    /// What `Avatar` shows or is loading: an address, or empty for the fallback; none before the first refresh.
    std::optional<std::string> avatarShown;
    /// Only the latest request's picture is shown: a row is recycled for another match at any time.
    std::uint64_t avatarRequest = 0;
    /// A tutorial step disables or blinks the row; once the tutorial ends, the row looks as its match says again.
    bool isTutorialLook = false;
};
