#include "widgets/UIScreenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "widgets/InitOrder.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float FadeSeconds = 0.5f;
/// How long the overlay covers the screen after the switch, while the new screen settles.
constexpr float CoveredSeconds = 1;

bool IsOneOf(const Engine::Ref<UIScreen>& screen, std::initializer_list<std::string_view> names) {
    return screen && std::ranges::find(names, std::string_view(screen->Name())) != names.end();
}

} // namespace

Engine::Ref<UIScreen> UIScreenManager::FindScreenByName(std::string_view name) {
    for (const Engine::Ref<UIScreen>& screen : UIScreen::InstancesAll()) {
        if (screen->Name() == name) {
            return screen;
        }
    }
    return nullptr;
}

void UIScreenManager::GotoScreen(Engine::Ref<UIScreen> screen, std::function<void()> callbackAfterShowScreen) {
    StartRoutine(CoGotoScreen(screen, std::move(callbackAfterShowScreen), ++gotos));
}

void UIScreenManager::GotoScreenOver(Engine::Ref<UIScreen> screen, Engine::Ref<UIScreen> under) {
    GotoScreen(screen, [self = Engine::Ref(this), under] {
        if (self && under) {
            self->stack.push_back(under);
        }
    });
}

void UIScreenManager::StackScreen(Engine::Ref<UIScreen> screen) {
    if (screen == currentActiveScreen) {
        return;
    }
    if (currentActiveScreen) {
        stack.push_back(currentActiveScreen);
    }
    HideActiveScreen();
    ShowScreen(screen);
}

void UIScreenManager::Back() {
    if (stack.empty()) {
        return;
    }
    if (IsCurrent({"Rules"})) {
        showInitialReplay = false;
    }
    const Engine::Ref<UIScreen> previous = stack.back();
    stack.pop_back();
    HideActiveScreen();
    ShowScreen(previous);
}

void UIScreenManager::Start() {
    StartRoutine(ShowInitialScreen());
}

Engine::Routine UIScreenManager::ShowInitialScreen() {
    Engine::Routine startUp = InitOrder::CoroWaitForStep(1);
    co_yield startUp;
    ForceScreen(InitialScreen);
}

Engine::Routine UIScreenManager::CoGotoScreen(Engine::Ref<UIScreen> screen,
                                              std::function<void()> callbackAfterShowScreen, int number) {
    if (!screen) {
        Engine::Log::Error("There is no such screen to go to");
        co_return;
    }
    // Both rules look at the screens as they are now, before the fade.
    bool isFading = IsCurrent({"Playscreen", "Main", "InterstitialPrivacy"}) && IsOneOf(screen, {"Playscreen", "Main"});
    // Coming back to the play screen from its own menu, rules or chat does not replay the last turns.
    showInitialReplay = !(IsCurrent({"Menu", "Rules", "Chat"}) && IsOneOf(screen, {"Playscreen"}));
    if (IsTutorialActive && IsTutorialActive()) {
        isFading = false;
    }

    if (isFading) {
        fadeOverlay->BlocksInput = true;
        const Engine::Tween cover =
            Engine::Tween::Property(*fadeOverlay, &Engine::CanvasGroup::Alpha, 1, FadeSeconds, Engine::Ease::QuartOut);
        co_yield cover;
    }

    // One asked for during the fade holds instead, as when the lobby on its way finds the login gone.
    const bool isOvertaken = number != gotos;
    if (!isOvertaken && screen == currentActiveScreen) {
        screen->Refresh();
    } else if (!isOvertaken) {
        HideActiveScreen();
        ClearStack(screen);
        ShowScreen(screen);
        if (callbackAfterShowScreen) {
            callbackAfterShowScreen();
        }
    }

    if (isFading) {
        co_yield Engine::WaitSeconds{CoveredSeconds};
        // Once the new screen shows through, a tap on it is the player's: the quick ease-out shows most of it at once,
        // and a tap held back until the overlay has quite gone was lost.
        fadeOverlay->BlocksInput = false;
        const Engine::Tween uncover =
            Engine::Tween::Property(*fadeOverlay, &Engine::CanvasGroup::Alpha, 0, FadeSeconds, Engine::Ease::QuartOut);
        co_yield uncover;
    }
}

void UIScreenManager::ForceScreen(Engine::Ref<UIScreen> screen) {
    HideActiveScreen();
    ClearStack(screen);
    ShowScreen(screen);
}

void UIScreenManager::ClearStack(const Engine::Ref<UIScreen>& next) {
    for (const Engine::Ref<UIScreen>& left : std::exchange(stack, {})) {
        if (left && left != next) {
            Dropped.Emit(left);
        }
    }
}

bool UIScreenManager::IsCovered(const Engine::Ref<UIScreen>& screen) const {
    return screen && std::ranges::find(stack, screen) != stack.end();
}

void UIScreenManager::HideActiveScreen() {
    if (currentActiveScreen) {
        currentActiveScreen->Hide();
    }
    currentActiveScreen = nullptr;
}

void UIScreenManager::ShowScreen(Engine::Ref<UIScreen> screen) {
    Engine::Log::Info("Show screen {}", screen->Name());
    currentActiveScreen = screen;
    screen->Show();
}

bool UIScreenManager::IsOpen(std::string_view name) const {
    return IsCurrent({name}) || std::ranges::any_of(stack, [name](const Engine::Ref<UIScreen>& screen) {
               return screen && screen->Name() == name;
           });
}

bool UIScreenManager::IsCurrent(std::initializer_list<std::string_view> names) const {
    return IsOneOf(currentActiveScreen, names);
}
