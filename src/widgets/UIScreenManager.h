#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/QxSingleton.h"
#include "widgets/UIScreen.h"

#include <functional>
#include <string_view>
#include <vector>

/// Shows one screen at a time and keeps a back stack for screens opened over another. A change between the lobby
/// and the play screen fades through `fadeOverlay`, which blocks input meanwhile. The first screen is shown once
/// the start-up counter has got to step 1.
class UIScreenManager : public QxSingletonManuallyCreated<UIScreenManager> {
public:
    /// A full-screen cover above all screens.
    Engine::Ref<Engine::CanvasGroup> fadeOverlay;
    Engine::Ref<UIScreen> currentActiveScreen;
    Engine::Ref<UIScreen> InitialScreen;
    /// The top is at the back.
    std::vector<Engine::Ref<UIScreen>> stack;
    /// Whether the play screen, when it opens, replays the last turns.
    bool showInitialReplay = false;
    /// Whether a tutorial is running, which shows every change without a fade. None means never.
    std::function<bool()> IsTutorialActive;
    /// A screen that lay under others has been left for good: the back stack was emptied without showing it again.
    Engine::Signal<Engine::Ref<UIScreen>> Dropped;

    /// Shown or hidden; none for an unknown name.
    static Engine::Ref<UIScreen> FindScreenByName(std::string_view name);

    /// Starts the change and returns at once. `callbackAfterShowScreen` runs once the screen is shown, and not when
    /// it was shown already. A change asked for while another fades in is the one that holds.
    void GotoScreen(Engine::Ref<UIScreen> screen, std::function<void()> callbackAfterShowScreen = {});

    /// As `GotoScreen`, and once `screen` is shown, `under` lies below it on the back stack, so that its back button
    /// leads there as if the player had come that way. For screens that are only ever opened over another.
    void GotoScreenOver(Engine::Ref<UIScreen> screen, Engine::Ref<UIScreen> under);

    /// Opens `screen` over the current one, without a fade.
    void StackScreen(Engine::Ref<UIScreen> screen);
    /// Back to the screen under the current one, if there is one.
    void Back();

    Engine::Ref<UIScreen> GetVisibleScreen() const { return currentActiveScreen; }
    /// Whether the screen of that name is shown, or lies on the back stack under the one shown.
    bool IsOpen(std::string_view name) const;
    /// The screen that `Back` returns to; none when the stack is empty.
    Engine::Ref<UIScreen> Beneath() const { return stack.empty() ? nullptr : stack.back(); }
    /// Whether the screen lies under the one shown, to come back to.
    bool IsCovered(const Engine::Ref<UIScreen>& screen) const;

private:
    void Start() override;
    Engine::Routine ShowInitialScreen();
    Engine::Routine CoGotoScreen(Engine::Ref<UIScreen> screen, std::function<void()> callbackAfterShowScreen,
                                 int number);

    void ForceScreen(Engine::Ref<UIScreen> screen);
    void HideActiveScreen();
    void ShowScreen(Engine::Ref<UIScreen> screen);
    /// Empties the back stack; every screen on it but `next`, which is shown next, is dropped.
    void ClearStack(const Engine::Ref<UIScreen>& next);
    bool IsCurrent(std::initializer_list<std::string_view> names) const;

    /// The changes asked for so far, to tell the latest.
    int gotos = 0;
};
