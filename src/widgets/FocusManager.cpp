/*
 * Sends "focus" and restarts the clock when the focus goes from lost to held; the state is static,
 * so all instances share it and repeats are silent.
 */
#include "widgets/FocusManager.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "kit/QxMessenger.h"

double FocusManager::HasFocusSince() {
    return Engine::Time::Real() - timeOfLastFocus;
}

void FocusManager::OnEnable() {
    focusChanged = Engine::FocusChanged().Connect([](bool focus) { Set(focus); });
}

void FocusManager::Set(bool focus) {
    if (focus && !hasFocus) {
        QxMessenger::Broadcast("focus");
        timeOfLastFocus = Engine::Time::Real();
    }
    hasFocus = focus;
}
