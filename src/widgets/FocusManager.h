#pragma once

#include "engine/core/Component.h"

/// Turns the application's focus and pause events into the bus message "focus", sent each time the focus comes
/// back. Whoever hears of those events from the window hands them on.
class FocusManager : public Engine::Component {
public:
    static bool HasFocus() { return hasFocus; }
    /// Real seconds since the focus last came back.
    static double HasFocusSince();

    void OnApplicationFocus(bool focus) { Set(focus); }
    void OnApplicationPause(bool paused) { Set(!paused); }

private:
    /// A resume that reports both a focus and a pause event is heard once.
    static void Set(bool focus);

    static inline bool hasFocus = false;
    static inline double timeOfLastFocus = 0;
};
