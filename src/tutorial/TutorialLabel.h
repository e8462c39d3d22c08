#pragma once

#include "kit/QxListedBehaviour.h"

#include <string>

/// A name that tutorial steps address a button, a row or a piece by: to hide, disable or blink it, or to point an
/// arrow at it. On a piece it names the piece's side, "piece0" or "piece1", and is rewritten every frame.
class TutorialLabel : public QxListedBehaviour<TutorialLabel> {
public:
    std::string Label;
    /// Shown and hidden together with the label.
    Engine::Ref<Engine::SceneObject> HideOverrideObject;
    bool IsHidden = false;

    /// The frame's step, at once.
    void Refresh();

private:
    void LateUpdate() override { Refresh(); }
};
