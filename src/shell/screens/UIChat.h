#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

/// The chat screen's controls, for whoever needs to reach them.
class UIChat : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Send;
    Engine::Ref<Engine::InputField> Message;
    /// Rich text.
    Engine::Ref<Engine::Label> Chat;
};
