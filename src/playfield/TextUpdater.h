#pragma once

#include "engine/ui/Label.h"

/// The label of the menu's ranked switch, which says what the switch does next.
class TextUpdater : public Engine::Component {
public:
    /// Found among the object's own descendants when it starts.
    Engine::Ref<Engine::Label> t;

private:
    void Start() override;
    void Update() override;
};
