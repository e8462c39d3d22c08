/*
 * Empties the shared hooks and builds the failure exit out of two of them.
 */
#include "playfield/PlayfieldShell.h"

#include "engine/core/Log.h"

void PlayfieldShell::Clear() {
    ShowModal = {};
    GotoMain = {};
    ShowInitialReplay = {};
    FadeAlpha = {};
    IsOverInterface = {};
    WatchBusy = {};
    TurnWasSent = {};
}

void PlayfieldShell::ShowFailureAndLeave(const std::string& message) {
    if (!ShowModal) {
        Engine::Log::Warning("no modal message box for: {}", message);
        return;
    }
    ShowModal(message, [] {
        // Checked when OK is pressed, since `Clear` may have emptied the hook meanwhile.
        if (GotoMain) {
            GotoMain();
        }
    });
}
