#pragma once

#include "config/TutorialState.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Picture.h"
#include "kit/QxBehaviour.h"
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
class TutorialRunner : public QxBehaviour, public AccountChecks, public ScriptedMatches {
public:
    /// What the key T types into every field of the account, and the domain of its mail address.
    struct TestAccount {
        std::string Value = "mkro845";
        std::string Domain = "example.org";
    };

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
    TestAccount testAccount;

    /// Makes `state` current and sets it up; without a fade, all of that happens before this returns. None ends the
    /// tutorial.
    void ActivateState(std::shared_ptr<Tutorial::State> state);
    /// The first step of the document. Fails when it has none.
    void StartTutorial();
    /// `state`, or the nearest step before it that may be restored.
    void RestoreState(const std::shared_ptr<Tutorial::State>& state);
    void TriggerCondition(const std::string& condition);
    void TriggerConditions(const std::vector<std::string>& conditions);

    /// Where an arrow's end lies: a square ("center", "field-<column>-<row>"), a tutorial label or a named object,
    /// plus the offset.
    Engine::Vec3 FindObjPos(const Tutorial::ObjPos& objPos) const;
    /// (0, 0) for anything that is not a square's name.
    static Vector2i ParseFieldString(const std::optional<std::string>& text);

    /// Signs the user up with what the overlay's fields hold, gives the new account its first matches, and opens
    /// the lobby; a failure is toasted and leads to the sign-up form.
    void CreateAndSetupAccount(const std::vector<Tutorial::PlayscreenSetup>& setups);
};
