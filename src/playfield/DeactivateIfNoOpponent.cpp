/*
 * Decides at each enabling whether the button can be pressed: both seats need an id, and the
 * running game must not be finished. Without a running game record, the match counts as still
 * open.
 */
#include "playfield/DeactivateIfNoOpponent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "playfield/Data.h"

#include <vector>

void DeactivateIfNoOpponent::OnEnable() {
    const Engine::Ref<Engine::Button> button = Object().GetComponent<Engine::Button>();
    const Engine::Ref<Data> data = Data::Instance();
    if (!button || !data) {
        return;
    }
    const std::vector<Tovaro::Player>& players = data->TovaroGameState.Players;
    button->Interactable = players.size() > 1 && players[0].HasId() && players[1].HasId() &&
                           !(data->TovaroRunningGame && data->TovaroRunningGame->IsFinished);
}
