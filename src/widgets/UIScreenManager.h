#pragma once

#include "engine/core/Routine.h"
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

    /// Shown or hidden; none for an unknown name.
    static Engine::Ref<UIScreen> FindScreenByName(std::string_view name);

    /// Starts the change and returns at once. `callbackAfterShowScreen` runs once the screen is shown, and not when
    /// it was shown already.
    void GotoScreen(Engine::Ref<UIScreen> screen, std::function<void()> callbackAfterShowScreen = {});

    /// As `GotoScreen`, and once `screen` is shown, `under` lies below it on the back stack, so that its back button
    /// leads there as if the player had come that way. For screens that are only ever opened over another.
    void GotoScreenOver(Engine::Ref<UIScreen> screen, Engine::Ref<UIScreen> under);

    /// Opens `screen` over the current one, without a fade.
    void StackScreen(Engine::Ref<UIScreen> screen);
    /// Back to the screen under the current one, if there is one.
    void Back();

    Engine::Ref<UIScreen> GetVisibleScreen() const { return currentActiveScreen; }

private:
    void Start() override;
    Engine::Routine ShowInitialScreen();
    Engine::Routine CoGotoScreen(Engine::Ref<UIScreen> screen, std::function<void()> callbackAfterShowScreen);

    void ForceScreen(Engine::Ref<UIScreen> screen);
    void HideActiveScreen();
    void ShowScreen(Engine::Ref<UIScreen> screen);
    bool IsCurrent(std::initializer_list<std::string_view> names) const;
};
