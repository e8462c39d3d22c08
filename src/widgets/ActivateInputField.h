#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"

/// Gives `inputField` the keyboard a frame after it is enabled, once the screen around it has settled.
class ActivateInputField : public Engine::Component {
public:
    Engine::Ref<Engine::InputField> inputField;

private:
    void OnEnable() override { StartRoutine(CoWaiteAndActivate()); }

    Engine::Routine CoWaiteAndActivate() {
        co_yield Engine::NextFrame{};
        if (inputField) {
            inputField->Focus();
        }
    }
};
