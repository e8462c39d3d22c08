#include "widgets/FocusManager.h"

#include "engine/core/Time.h"
#include "kit/QxMessenger.h"

double FocusManager::HasFocusSince() {
    return Engine::Time::Real() - timeOfLastFocus;
}

void FocusManager::Set(bool focus) {
    if (focus && !hasFocus) {
        QxMessenger::Broadcast("focus");
        timeOfLastFocus = Engine::Time::Real();
    }
    hasFocus = focus;
}
