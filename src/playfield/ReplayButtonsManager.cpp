/*
 * Derives one of three layouts from the game loop, the open match and the tutorial, then applies
 * it to the objects and sets which arrows can be pressed. It keeps no state of its own between
 * frames, so a change in any source shows at the next update.
 */
#include "playfield/ReplayButtonsManager.h"

#include "engine/ui/Button.h"
#include "kit/QxSceneObjectExtension.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"

namespace {

// Compares first, so that the update in each frame calls `SetActive` only on a change.
void Show(const Engine::Ref<Engine::SceneObject>& object, bool isShown) {
    if (object && object->IsActive() != isShown) {
        object->SetActive(isShown);
    }
}

/// The first button below the object, inactive ones included.
Engine::Ref<Engine::Button> ButtonIn(const Engine::Ref<Engine::SceneObject>& object) {
    // Returns in the first pass, so the loop only serves to take the first element, if there is
    // one.
    for (const Engine::Ref<Engine::Button>& button :
         QxSceneObjectExtension::EnumComponentsDeep<Engine::Button>(object)) {
        return button;
    }
    return nullptr;
}

void SetInteractable(const Engine::Ref<Engine::SceneObject>& object, bool isInteractable) {
    if (const Engine::Ref<Engine::Button> button = ButtonIn(object)) {
        button->Interactable = isInteractable;
    }
}

} // namespace

void ReplayButtonsManager::Update() {
    const Engine::Ref<GameLoop> loop = GameLoop::Instance();
    if (!loop) {
        return;
    }
    const Engine::Ref<Data> data = Data::Instance();
    const bool pending = (loop->uncommittedTurn && !loop->uncommittedTurn->turns.empty()) ||
                         (data && data->IsTutorialActive && data->HasUncommitedTurnInTutorial);
    const bool myTurn = data && data->TovaroRunningGame && data->TovaroRunningGame->IsMyTurn;
    bool finished = false;
    bool isWinner = false;
    bool isLooser = false;
    loop->CheckFinishedExternAndIntern(finished, isWinner, isLooser);

    bool submit = false;
    bool spacer = true;
    bool replay = false;
    // A finished match with a turn still pending falls through to submit. A pending turn in a
    // running match that is not the player's to move gets the arrows.
    if (finished && !pending) {
        spacer = false;
    } else if (pending && (finished || myTurn)) {
        submit = true;
    } else {
        replay = true;
    }
    Show(SubmitObject, submit);
    Show(Spacer, spacer);
    Show(ReplayLeftObject, replay);
    Show(ReplayRightObject, replay);

    // In a replay, index 0 is the first step, so left is off there and on from 1. Outside one,
    // left needs at least one recorded step and right has nowhere to go.
    if (loop->isReplayActive) {
        SetInteractable(ReplayLeftObject, loop->replayTargetTurnIdx > 0);
        SetInteractable(ReplayRightObject, true);
    } else {
        SetInteractable(ReplayLeftObject, !loop->replay.Steps.empty());
        SetInteractable(ReplayRightObject, false);
    }
}
