#pragma once

#include "engine/core/Math.h"
#include "engine/core/Promise.h"

#include <functional>
#include <string>

/// What the play screen asks of the screens around it. `app/` hands each one in when it builds the screens; one that
/// is not set does nothing, answers false or 0, and a modal message is only logged.
namespace PlayfieldShell {

/// The modal message box with its OK button; `onOk` may be empty.
inline std::function<void(const std::string& message, std::function<void()> onOk)> ShowModal;
/// Goes to the screen "Main".
inline std::function<void()> GotoMain;
/// The screen manager's wish to play the opponent's last turns again when a match opens.
inline std::function<bool()> ShowInitialReplay;
/// How opaque the screen manager's fade overlay is, from 0 to 1.
inline std::function<float()> FadeAlpha;
/// Whether a pointer at this screen position is over the interface, which then has it rather than the board.
inline std::function<bool(Engine::Vec2 position)> IsOverInterface;
/// Shows the busy indicator until the promise settles.
inline std::function<void(const Engine::Promise<>& work)> WatchBusy;
/// A turn was sent and the match goes on: the lobby opens the next match that waits for the player.
inline std::function<void()> TurnWasSent;

/// Forgets every hook, as when the screens that set them are gone.
void Clear();

/// The modal message, whose OK goes to "Main".
void ShowFailureAndLeave(const std::string& message);

} // namespace PlayfieldShell
