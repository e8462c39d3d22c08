/*
 * Keeps a lobby row in step with its entry and sends its taps to the backend. A routine, restarted
 * each time the row is enabled, refreshes the icon, texts, button type and tutorial label, while
 * the per-frame update handles the tutorial's overrides and the chat bubble. Refresh has to choose
 * the type before it applies the look, and the tutorial step reads the label Refresh left. Answers
 * that arrive later are checked against the session or a request number where the player or the
 * row's match may have changed meanwhile.
 */
#include "shell/screens/UIGame.h"

#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "config/Version.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "shell/ChatManager.h"
#include "shell/SpeechBubble.h"
#include "shell/UIController.h"
#include "shell/services/SetAvatar.h"
#include "shell/services/UISprites.h"
#include "widgets/UIModal.h"
#include "widgets/UIWorking.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace {

bool Contains(const std::vector<std::string>& labels, const std::string& label) {
    return std::ranges::find(labels, label) != labels.end();
}

// Refresh runs again and again with mostly the same text, so the label is written only when it
// differs.
void SetText(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (label && label->Text != text) {
        label->Text = text;
    }
}

} // namespace

void UIGame::Start() {
    const auto buttons = Object().GetComponentsInChildren<Engine::Button>();
    // A row without a button or a blinker keeps null here, which the other methods check for.
    button = buttons.empty() ? nullptr : buttons.front();
    const auto blinkers = Object().GetComponentsInChildren<UIBlinking>();
    blinking = blinkers.empty() ? nullptr : blinkers.front();
}

void UIGame::OnEnable() {
    // Routines end when a recycled row is put away; each time it is back, the refresh starts again.
    StopRoutines();
    StartRoutine(CoRefresh());
}

Engine::Routine UIGame::CoRefresh() {
    // On the beats, with the blink of the row.
    Engine::Time::BeatSchedule schedule(1);
    while (true) {
        const float wait = schedule.Wait();
        // The wait comes before the first refresh; until then the row shows what the list's own
        // call to Refresh left.
        co_yield Engine::WaitSeconds{wait};
        Refresh();
    }
}

void UIGame::Refresh() {
    const std::shared_ptr<const Tovaro::RunningGame>& game = Entry.RunningGame;
    const bool hasOpponent = game && game->Opponent && game->Opponent->Name && game->Opponent->HasId();
    // A start row, or a match whose opponent has no name or id, goes to the empty address and so
    // to the fallback picture.
    if (hasOpponent && !Entry.Id.empty() && Entry.Type != UIGameList::EntryType::START_BUTTON) {
        ShowAvatar(SetAvatar::GetAvatarUrl(Entry.Name));
    } else {
        ShowAvatar({});
    }
    // A hidden row gets only its picture. The rest follows from the routine that OnEnable starts.
    if (!Object().IsActiveInHierarchy()) {
        return;
    }

    const bool isMyTurn = Entry.Type == UIGameList::EntryType::MY_TURN;
    if (TimeText) {
        TimeText->Object().SetActive(isMyTurn && !Entry.IsWinner && !Entry.IsLooser);
    }
    if (const Engine::Ref<UISprites> sprites = UISprites::Instance(); sprites && Image) {
        // The first condition that holds decides: a won match still marked as the player's turn
        // shows "winner", not "stopwatch". The type below is chosen in the same order, so icon and
        // type agree.
        const char* icon = Entry.IsStartButton ? "plus"
                           : Entry.IsLooser    ? "looser"
                           : Entry.IsWinner    ? "winner"
                           : isMyTurn          ? "stopwatch"
                                               : "checkmark";
        Image->Sprite = sprites->GetByName(icon);
    }
    if (NudgeButton) {
        NudgeButton->SetActive(Entry.IsNudgeAllowed);
    }
    // The list clears both flags for a result the player has not seen, so no suffix gives it away.
    SetText(Text, Entry.Name + (Entry.IsWinner ? " (won)" : "") + (Entry.IsLooser ? " (lost)" : ""));
    SetText(TimeText, TimeLeft());
    if (Entry.IsStartButton) {
        Type = ButtonType::NEW;
        CurrentTutorialLabel = "match-new";
    } else if (Entry.IsWinner) {
        Type = ButtonType::WINNER;
        CurrentTutorialLabel = "match-winner";
    } else if (Entry.IsLooser) {
        Type = ButtonType::LOOSER;
        CurrentTutorialLabel = "match-looser";
    } else if (isMyTurn) {
        Type = ButtonType::PLAY;
        CurrentTutorialLabel = "match-play";
    } else {
        Type = ButtonType::WAIT;
        CurrentTutorialLabel = "match-wait";
    }
    ApplyLook();
}

// The row's look outside the tutorial: it blinks only while the player has to move. Refresh
// applies it during a tutorial as well, and TutorialStep then puts its own look back on its next
// run.
void UIGame::ApplyLook() {
    if (blinking) {
        blinking->speed = 5;
        blinking->darker = 0.9f;
        blinking->Set(Type == ButtonType::PLAY);
    }
}

std::string UIGame::TimeLeft() const {
    if (Entry.TimestampLastChange <= 0) {
        return "n/a";
    }
    // Subtracted in 64 bits so that the difference cannot overflow, and a deadline already past
    // counts as 0.
    const std::int64_t seconds =
        std::max<std::int64_t>(0, std::int64_t{Entry.TimestampActionRequired} - TimeUtils::UnixTimeNow());
    // The limits are exclusive and parts are cut off, not rounded: 7300 seconds give "2h", 3600
    // still give "60m", and 60 give "60s".
    if (seconds > 3600) {
        return fmt::format("{}h", seconds / 3600);
    }
    if (seconds > 60) {
        return fmt::format("{}m", seconds / 60);
    }
    return fmt::format("{}s", seconds);
}

void UIGame::Select() {
    // There is no match to open while matchmaking is still looking for one, so the tap does
    // nothing.
    if (Entry.IsWaitingMatchmakingRequest) {
        return;
    }
    if (Entry.IsStartButton) {
        UIController::Instance()->DoNewGame();
        return;
    }
    if (!Entry.RunningGame) {
        return;
    }
    // Copied, because the row may hold another entry by the time the answer comes.
    const Tovaro::RunningGame game = *Entry.RunningGame;
    UIWorking::Watch(TApi::GetRunningGameState(game))
        .Done(
            [game, session = TApi::SessionId()](const Tovaro::GameState& state) {
                // Signed out or in the tutorial meanwhile, the player no longer waits for this match.
                if (TApi::SessionId() == session) {
                    UIController::Instance()->DoGame(game, state, true, 0);
                }
            },
            [session = TApi::SessionId()](const Engine::Failure& failure) {
                const Engine::Ref<UIModal> modal = UIModal::Instance();
                if (TApi::SessionId() == session && modal) {
                    modal->Show(failure.Message());
                }
            });
}

void UIGame::Nudge() {
    if (!Entry.RunningGame) {
        return;
    }
    const std::string id = Entry.RunningGame->Id;
    UIWorking::Watch(TApi::NudgeOpponent(*Entry.RunningGame))
        .Done(
            [id] {
                TApi::Track("none", "nudge", id, Version::Nr);
                // Success and failure both ask for a fresh list, so the nudge button follows what
                // the backend then reports.
                QxMessenger::Broadcast("gamelist.refresh");
            },
            [](const Engine::Failure&) { QxMessenger::Broadcast("gamelist.refresh"); });
}

void UIGame::Update() {
    TutorialStep();
    ChatBubbleStep();
}

void UIGame::TutorialStep() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->IsTutorialActive || !data->ActiveTutorialState) {
        // The exchange makes this run once, in the first update after the tutorial look; later
        // frames leave the button and the blinking alone.
        if (std::exchange(isTutorialLook, false)) {
            if (button) {
                button->Interactable = true;
            }
            ApplyLook();
        }
        return;
    }
    isTutorialLook = true;
    const Tutorial::State& step = *data->ActiveTutorialState;
    if (button) {
        // A step without a list of disabled buttons leaves the row usable.
        button->Interactable = !(step.buttonsDisable && Contains(*step.buttonsDisable, CurrentTutorialLabel));
    }
    if (blinking) {
        blinking->speed = 0.5f;
        blinking->darker = 0.5f;
        // The step's labels alone decide here, so a row on the player's turn stays still unless
        // the step names it.
        blinking->Set(Contains(step.buttonsBlinking, CurrentTutorialLabel));
    }
}

void UIGame::ChatBubbleStep() {
    if (!ChatBubble) {
        return;
    }
    const std::shared_ptr<const Tovaro::RunningGame>& game = Entry.RunningGame;
    const bool unread = game && game->Opponent && game->Opponent->HasId() && ChatManager::Instance() &&
                        ChatManager::IsPlayerUnread(*game->Opponent);
    // Set once a frame: switching it off and on again walks its objects twice.
    ChatBubble->Object().SetActive(unread);
    // The tint is asked for anew each frame, so it can change over time while messages are unread.
    ChatBubble->Color = unread ? SpeechBubble::UnreadTintNow() : Engine::Color{1, 1, 1, 1};
}

void UIGame::ShowAvatar(const std::string& url) {
    // Refresh comes here each time, so an unchanged address must stop here or the picture would
    // fall back and load again. The remembered address starts as none, which lets even an empty
    // first one through to set the fallback.
    if (!Avatar || url == avatarShown) {
        return;
    }
    avatarShown = url;
    // Counted up for an empty address too, so a picture still loading for an earlier match is
    // dropped. If request 4 is answered after request 5 was made, the numbers differ and its
    // picture is ignored.
    const std::uint64_t request = ++avatarRequest;
    // Set at once, so a recycled row does not show the previous opponent while the new picture
    // loads.
    Avatar->Sprite = FallbackAvatar;
    const Engine::Ref<UISprites> sprites = UISprites::Instance();
    if (url.empty() || !sprites) {
        return;
    }
    // A picture that cannot be had leaves the fallback; the row does not ask again for the same address.
    sprites->GetByUrlOrName(url).Then([self = Engine::Ref(this), request](const Engine::Sprite& sprite) {
        if (self && self->avatarRequest == request && self->Avatar) {
            self->Avatar->Sprite = sprite;
        }
    });
}
