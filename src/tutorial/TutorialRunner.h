#pragma once

#include "config/TutorialState.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Promise.h"
#include "engine/core/Routine.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Picture.h"
#include "kit/QxBehaviour.h"
#include "kit/QxTuple.h"
#include "shell/accounts/AccountChecks.h"
#include "shell/accounts/ScriptedMatches.h"
#include "tutorial/UITutorial.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Plays the tutorial: a state machine over the steps of the document "tutorial". A step stages a scripted match or
/// the scripted lobby, shows a panel of the overlay, draws arrows, hides, disables or blinks labelled buttons and
/// locks the board but for chosen squares and pieces. Messages of the overlay, the board, the lobby and the tutorial
/// backend become named conditions; the step's own condition moves on to the next step, and the last step's creates
/// the account. One per scene.
///
/// A condition is often raised in the middle of a move or a tap, and the next step's set-up may rebuild the board
/// or the lobby before the sender's handler has finished: nothing here holds on to a step or a list across that.
class TutorialRunner : public QxBehaviour, public AccountChecks, public ScriptedMatches {
public:
    /// Where an anchor's name lies in the world, if the resolver knows it.
    using ObjPositionResolver = std::function<QxTuple<Engine::Vec3, bool>(const std::string& name)>;

    /// Found below the runner's scene when it starts.
    Engine::Ref<UITutorial> uiTutorial;
    /// Shows the picture of the scripted opponent: Anna, Benjamin, Carla or David.
    Engine::Ref<Engine::Picture> bg;
    Engine::Sprite bg1;
    Engine::Sprite bg2;
    Engine::Sprite bg3;
    Engine::Sprite bg4;
    /// Brought in over everything while a step with `showFade` is set up.
    Engine::Ref<Engine::CanvasGroup> fadeOverlay;
    /// Asked in order; the first that knows a name wins.
    std::vector<ObjPositionResolver> objPositionResolvers;

    /// Makes `state` current and sets it up; without a fade, all of that happens before this returns. None ends the
    /// tutorial.
    void ActivateState(std::shared_ptr<Tutorial::State> state);
    /// The first step of the document. Without any, a warning, and the sign-up form instead.
    void StartTutorial();
    /// `state`, or the nearest step before it that may be restored; the tutorial ends when there is none.
    void RestoreState(const std::shared_ptr<Tutorial::State>& state);
    void TriggerCondition(const std::string& condition);
    void TriggerConditions(const std::vector<std::string>& conditions);
    /// Sets `state` up without making it current.
    void Run(std::shared_ptr<Tutorial::State> state);

    /// Where an arrow's end lies: a square ("center", "field-<column>-<row>"), a tutorial label or a named object,
    /// plus the offset.
    Engine::Vec3 FindObjPos(const Tutorial::ObjPos& objPos) const;
    /// (0, 0) for anything that is not a square's name. A square's name whose numbers cannot be read is an
    /// `ArgumentError`.
    static Vector2i ParseFieldString(const std::optional<std::string>& text);
    /// The sign-up form, in place of the tutorial, with the choice between it and the login under it: its back
    /// button leads there.
    static void GotoSignUp();

    /// Signs the user up with what the overlay's fields hold, gives the new account its first matches, and opens
    /// the lobby; a failure is toasted and leads to the sign-up form.
    void CreateAndSetupAccount(const std::vector<Tutorial::PlayscreenSetup>& setups);

    const std::shared_ptr<Tutorial::State>& CurrentState() const { return currentState; }

private:
    void Start() override;
    void Update() override;
    Engine::Routine CoStart();
    void AddListeners();
    void AddPositionResolvers();

    /// The set-up of one step, over as many frames as its fade takes.
    Engine::Routine CoRunState(std::shared_ptr<Tutorial::State> state);
    void SetupScreen(const Tutorial::State& state);
    void SetupPanel(const Tutorial::State& state);
    void SetupArrows(const Tutorial::State& state) const;
    static void SetupButtons(const Tutorial::State& state);
    static void SetupBlinking(const Tutorial::State& state);
    /// The step's buttons, the overlay's and the labelled ones, take no press that began before the step was shown
    /// or in its first moments: the rest of a double tap meant for the step before.
    void HoldOffPresses() const;
    /// The step's text with what the user typed in place of "{{username}}" and "{{mail}}".
    std::string FillIn(const std::optional<std::string>& text) const;

    /// The step after the one whose condition was met.
    void Advance(const std::string& condition);
    void CheckUsername();
    void CheckMail();
    void CheckPassword();
    /// Goes on with `ok` once the backend says the name or address is free, else toasts and goes on with `error`.
    void AwaitAvailability(const Engine::Promise<bool>& isFree, std::string ok, std::string error);
    void OnConfigReloaded();

    void UpdateDeveloperKeys();
    void UpdateBackground();
    void FillTestAccount();

    std::string FieldText(const Engine::Ref<Engine::InputField>& field) const;

    std::shared_ptr<Tutorial::State> currentState;
    /// The bookmark of the developer keys.
    std::shared_ptr<Tutorial::State> savedState;
    /// The backend has been asked and not yet answered: another press of OK asks nothing, or presses in a row would
    /// queue questions faster than it answers them.
    bool isAwaitingAvailability = false;
    Engine::Color lightgrey{0.75f, 0.75f, 0.75f, 1};
};
