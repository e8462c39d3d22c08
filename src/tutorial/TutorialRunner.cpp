/*
 * Moves a scripted tutorial from step to step as named conditions come in. A condition from the
 * message bus passes through TriggerCondition, which either starts an account check or hands it to
 * Advance; Advance compares it with the copy of the step held in Data and activates the next step.
 * ActivateState keeps currentState, the tutorial fields of Data and the IsActive flag of
 * BackendTutorial in agreement, so a change of step has to go through it. Bus messages are heard
 * only once CoStart has run to its end.
 */
#include "tutorial/TutorialRunner.h"

#include "config/Settings.h"
#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "kit/QxDIResolve.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "tutorial/BackendTutorial.h"
#include "widgets/InitOrder.h"
#include "widgets/UIScreenManager.h"

#include <algorithm>

namespace {

// The bookmark's step id is kept under this key in the preferences, so it outlives savedState,
// which is held in memory only.
constexpr const char* MarkKey = "tut_mark";

// Null entries are skipped, and with duplicate ids the earliest wins. The result shares ownership,
// so the step survives a replacement of the list.
std::shared_ptr<Tutorial::State> FirstWithId(std::string_view id) {
    const auto found =
        std::ranges::find_if(VornConfig::tutorial, [&](const auto& state) { return state && state->id == id; });
    return found == VornConfig::tutorial.end() ? nullptr : *found;
}

} // namespace

void TutorialRunner::Start() {
    StartRoutine(CoStart());
}

Engine::Routine TutorialRunner::CoStart() {
    Engine::Routine startUp = InitOrder::CoroWaitForStep(2);
    co_yield startUp;
    QxDIResolve::Fill(this, uiTutorial);
    // Looks again each frame until the wrapper exists; the listeners are added only after that.
    while (BackendTutorial::Instance == nullptr) {
        co_yield Engine::NextFrame{};
    }
    AddListeners();
    AddPositionResolvers();
    // A step activated before this point keeps its overlay.
    if (uiTutorial && !currentState) {
        uiTutorial->Object().SetActive(false);
    }
}

void TutorialRunner::AddListeners() {
    // The condition is moved into the inner lambda because the listener runs long after
    // AddListeners has returned.
    const auto raise = [this](std::string condition) {
        return [this, condition = std::move(condition)] { TriggerCondition(condition); };
    };
    QxMessenger::AddListener("tutorial.ok", this, raise("click"));
    // Raises the specific answer and then the shared name, so a step can wait for "yes" alone or,
    // with "yesno", for either button.
    QxMessenger::AddListener("tutorial.yes", this, [this] { TriggerConditions({"yes", "yesno"}); });
    QxMessenger::AddListener("tutorial.no", this, [this] { TriggerConditions({"no", "yesno"}); });
    QxMessenger::AddListener("tutorial.username_ok", this, raise("click_username"));
    QxMessenger::AddListener("tutorial.mail_ok", this, raise("click_mail"));
    QxMessenger::AddListener("tutorial.password_ok", this, raise("click_password"));
    // A move's arrow shows the move to make: once it is made the arrow goes, also while the step waits for more.
    QxMessenger::AddListener("on-piece-moved-valid", this, [] { QxMessenger::Broadcast("arrow.moving.hide"); });
    // These messages serve as condition names unchanged, so a step's condition must match the
    // message text exactly.
    for (const char* message :
         {"on-piece-moved", "on-piece-moved-valid", "on-piece-moved-invalid", "replay-finished", "on-extra-move"}) {
        QxMessenger::AddListener(message, this, raise(message));
    }
    QxMessenger::AddListener("ui.game.confirm", this, raise("submit"));
    QxMessenger::AddListener("ui.game.undo", this, raise("undo"));
    QxMessenger::AddListener("backend.tutorial.request-game-run-from-random", this, raise("new-game-any"));
    QxMessenger::AddListener("backend.tutorial.request-game-run-from-random", this, raise("new-game-random"));
    QxMessenger::AddListener("backend.tutorial.get-running-game-state", this, raise("select-game-any"));
    QxMessenger::AddListener("config.hotload", this, [this] { OnConfigReloaded(); });
}

void TutorialRunner::GotoSignUp() {
    if (const Engine::Ref<UIScreenManager> manager = UIScreenManager::Instance()) {
        manager->GotoScreenOver(UIScreenManager::FindScreenByName("Registration"),
                                UIScreenManager::FindScreenByName("Decision"));
    }
}

void TutorialRunner::StartTutorial() {
    // Templates stay in the list but are no steps to begin with, so the first entry that is
    // neither null nor a template is taken.
    const auto first =
        std::ranges::find_if(VornConfig::tutorial, [](const auto& state) { return state && !state->IsTemplate(); });
    if (first == VornConfig::tutorial.end()) {
        Engine::Log::Warning("The tutorial has no steps; going to the sign-up form");
        GotoSignUp();
        return;
    }
    ActivateState(*first);
}

// Takes the pointer by value, so the step stays alive even if the caller's copy or the list entry
// goes away during the set-up. The flags and Data are written before Run, because the set-up can
// complete inside that call. With null the same flags are reset and the board's locks are cleared.
void TutorialRunner::ActivateState(std::shared_ptr<Tutorial::State> state) {
    currentState = state;
    const Engine::Ref<Data> data = Data::Instance();
    if (state) {
        if (uiTutorial) {
            uiTutorial->Object().SetActive(true);
        }
        if (BackendTutorial::Instance != nullptr) {
            BackendTutorial::Instance->IsActive = true;
        }
        if (data) {
            data->IsTutorialActive = true;
            data->ActiveTutorialStateId = state->id;
            // A copy of the whole step, not a pointer: Advance tests conditions against this one.
            data->ActiveTutorialState = *state;
        }
        // The pointer is moved from here, so whatever reads the step has to come earlier.
        Run(std::move(state));
        return;
    }
    if (uiTutorial) {
        uiTutorial->Object().SetActive(false);
    }
    if (BackendTutorial::Instance != nullptr) {
        BackendTutorial::Instance->IsActive = false;
    }
    if (data) {
        data->IsTutorialActive = false;
        data->ActiveTutorialStateId.clear();
        data->ActiveTutorialState.reset();
        data->IsPlayfieldLocked = false;
        data->UnlockedFields.clear();
        data->UnlockedPieces.clear();
    }
    SetupButtons({});
    SetupBlinking({});
}

void TutorialRunner::Run(std::shared_ptr<Tutorial::State> state) {
    if (state) {
        StartRoutine(CoRunState(std::move(state)));
    }
}

// Finds the step by pointer, not by id, so it must be an entry of the current list; otherwise the
// tutorial ends with a warning.
void TutorialRunner::RestoreState(const std::shared_ptr<Tutorial::State>& state) {
    const auto& states = VornConfig::tutorial;
    const auto at = std::ranges::find(states, state);
    // The null test keeps a null argument from matching a null entry of the list.
    if (state && at != states.end()) {
        // A reverse iterator refers to the element before its base, so starting from the one after
        // the match tries the match itself first. With the match at index 4, and steps 4 and 3
        // marked notPossibleToPersist, step 2 is restored.
        for (auto it = std::make_reverse_iterator(std::next(at)); it != states.rend(); ++it) {
            if (!(*it)->notPossibleToPersist) {
                // A copy: the list may be replaced while the step is set up.
                std::shared_ptr<Tutorial::State> restored = *it;
                ActivateState(std::move(restored));
                return;
            }
        }
    }
    Engine::Log::Warning("failed to retore state {0}", state ? state->id : std::string());
    ActivateState(nullptr);
}

void TutorialRunner::TriggerConditions(const std::vector<std::string>& conditions) {
    for (const std::string& condition : conditions) {
        TriggerCondition(condition);
    }
}

void TutorialRunner::TriggerCondition(const std::string& condition) {
    Engine::Log::Info("TriggerCondition {0}", condition);
    if (condition == "click_username") {
        CheckUsername();
    } else if (condition == "click_mail") {
        CheckMail();
    } else if (condition == "click_password") {
        CheckPassword();
    } else {
        Advance(condition);
    }
}

// A condition the current step is not waiting for is dropped, not queued: it has to be raised
// again once a step wants it.
void TutorialRunner::Advance(const std::string& condition) {
    Engine::Log::Info("_TriggerCondition {0}", condition);
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->ActiveTutorialState || data->ActiveTutorialState->condition != condition) {
        return;
    }
    // Activation replaces the step in `Data`: take what is needed of it first.
    const std::string id = data->ActiveTutorialState->id;
    if (!data->ActiveTutorialState->isLastTutorialStep) {
        // Should the lookup give null, the tutorial ends here without an account being created.
        ActivateState(VornConfig::GetNextTutorialState(id));
        return;
    }
    // Copied because ActivateState(nullptr) resets the optional that owns this list.
    const std::vector<Tutorial::PlayscreenSetup> setups = data->ActiveTutorialState->postTutorialGameStates;
    ActivateState(nullptr);
    CreateAndSetupAccount(setups);
}

void TutorialRunner::OnConfigReloaded() {
    if (!currentState) {
        return;
    }
    const std::string id = currentState->id;
    // currentState still points at the step as it was before the reload, so its id is used to find
    // the new one. Activating that runs the whole set-up again; null ends the tutorial.
    std::shared_ptr<Tutorial::State> reloaded = FirstWithId(id);
    if (!reloaded) {
        Engine::Log::Warning("The reloaded tutorial has no step {0}; the tutorial ends", id);
    }
    ActivateState(std::move(reloaded));
}

// Returns early while Data reports no active tutorial, so the developer keys cannot bring back one
// that has ended.
void TutorialRunner::Update() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!data || !data->IsTutorialActive) {
        return;
    }
    // The keys are for developers only: with --dev.
    if (Engine::Application().IsEditor && Engine::Input::IsHeld(Engine::Key::LeftControl)) {
        UpdateDeveloperKeys();
    }
    UpdateBackground();
}

void TutorialRunner::UpdateDeveloperKeys() {
    if (Engine::Input::WentDown(Engine::Key::Space)) {
        TriggerCondition("click");
    }
    if (Engine::Input::WentDown(Engine::Key::T)) {
        // Filled first, since the sign-up reads the account from the overlay's fields.
        FillTestAccount();
        ActivateState(nullptr);
        const auto last = std::ranges::find_if(VornConfig::tutorial,
                                               [](const auto& state) { return state && state->isLastTutorialStep; });
        // Without a step marked as last, the account is still created, with an empty list of
        // matches.
        CreateAndSetupAccount(last == VornConfig::tutorial.end() ? std::vector<Tutorial::PlayscreenSetup>()
                                                                 : (*last)->postTutorialGameStates);
    }
    // The check on currentState also covers T pressed in the same frame, which has just cleared
    // it.
    if (Engine::Input::WentDown(Engine::Key::M) && currentState) {
        Engine::Log::Info("Mark position: {0}", currentState->ToString());
        Engine::Preferences::SetString(MarkKey, currentState->id);
        Engine::Preferences::Save();
        savedState = currentState;
    }
    if (Engine::Input::WentDown(Engine::Key::G)) {
        // The mark in memory wins; the stored id is used when there is none, as after a restart.
        // If neither yields a step, RestoreState receives null and ends the tutorial.
        std::shared_ptr<Tutorial::State> target = savedState;
        if (!target) {
            target = FirstWithId(Engine::Preferences::GetString(MarkKey));
        }
        Engine::Log::Info("Goto position: {0}", target ? target->ToString() : std::string("none"));
        RestoreState(target);
    }
}

void TutorialRunner::FillTestAccount() {
    if (!uiTutorial) {
        return;
    }
    // One configured value serves as user name, as both password entries and as the part of the
    // mail address before the @.
    const TutorialKeySettings& key = Settings::Current()->Developer.TutorialKey;
    for (const Engine::Ref<Engine::InputField>& field :
         {uiTutorial->UsernameInputField, uiTutorial->PasswordInputField1, uiTutorial->PasswordInputField2}) {
        if (field) {
            field->SetText(key.Value);
        }
    }
    if (uiTutorial->MailInputField) {
        uiTutorial->MailInputField->SetText(key.Value + "@" + key.MailDomain);
    }
}

// Runs every frame, so the picture follows a change of match without needing a message. It waits
// until the active player and both seats are filled.
void TutorialRunner::UpdateBackground() {
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    if (!loop || !bg) {
        return;
    }
    const VornCore::GameState& state = loop->GetGameState();
    if (!state.activePlayer || !state.players[0] || !state.players[1]) {
        return;
    }
    // Picks the seat whose id differs from the active player's: with ids 7 and 9 and 7 active,
    // seat 0 matches and seat 1 is taken.
    const Tovaro::Player& other =
        state.players[0]->Id != state.activePlayer->Id ? *state.players[0] : *state.players[1];
    // A player without a name counts as empty; a name outside the four below leaves the last
    // picture in place.
    const std::string name = other.Name.value_or("");
    if (name == "Anna") {
        bg->Sprite = bg1;
    } else if (name == "Benjamin") {
        bg->Sprite = bg2;
    } else if (name == "Carla") {
        bg->Sprite = bg3;
    } else if (name == "David") {
        bg->Sprite = bg4;
    }
}

// A missing field reads as empty text, so callers need no check of their own.
std::string TutorialRunner::FieldText(const Engine::Ref<Engine::InputField>& field) const {
    return field ? field->Text() : std::string();
}
