#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picture.h"

#include <vector>

/// Dims the pictures and labels of a button, and of its active children, while the button takes no clicks. A
/// picture on an object named "ClickArea" is left as it is.
class MakeButtonChildElementsMatchTheButtonState : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Picture>> images;
    std::vector<Engine::Ref<Engine::Label>> texts;
    Engine::Ref<Engine::Button> button;
    Engine::Color ColorInteractable = Engine::Colors::White;
    Engine::Color ColorNotInteractable{1, 1, 1, 0.5f};

private:
    void Start() override;
    void Update() override;
};
