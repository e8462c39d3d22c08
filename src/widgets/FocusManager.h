#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"

/// Turns the application's focus and pause events into the bus message "focus", sent each time the focus comes
/// back. It hears the window's focus through the screen while it is enabled; a platform that also reports pauses hands
/// them on.
class FocusManager : public Engine::Component {
public:
    static bool HasFocus() { return hasFocus; }
    /// Real seconds since the focus last came back.
    static double HasFocusSince();

    void OnApplicationFocus(bool focus) { Set(focus); }
    void OnApplicationPause(bool paused) { Set(!paused); }

private:
    void OnEnable() override;
    void OnDisable() override { focusChanged = {}; }

    /// A resume that reports both a focus and a pause event is heard once.
    static void Set(bool focus);

    static inline bool hasFocus = false;
    static inline double timeOfLastFocus = 0;
    Engine::Connection focusChanged;
};
