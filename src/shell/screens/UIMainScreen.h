#pragma once

#include "engine/core/Component.h"

/// The lobby's main screen: it refreshes the header when shown, opens the next match that waits for the player
/// after one has ended, and holds the popup in which the player picks a random opponent or a friend.
class UIMainScreen : public Engine::Component {
public:
    /// The opponent-choice popup, whose buttons call `RandomPlayer`, `ChallengeFriend` and `Cancel`.
    Engine::Ref<Engine::SceneObject> PopupGroup;

    /// Opens the first match that waits for the player; with none, reloads the list.
    void TryToGoToOpenGame();
    void Open();
    void Close();
    void Cancel() { Close(); }
    void RandomPlayer();
    void ChallengeFriend();

private:
    void OnCreated() override;
    void Start() override;
    void OnScreenShow();
};
