#pragma once

#include "engine/core/Connection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>
#include <optional>
#include <string>

/// A dialog with a headline, a body and up to three buttons, each with its action. Whoever made it destroys it.
class Popup : public Engine::Component {
public:
    using Action = std::function<void()>;

    /// Headline and body.
    Engine::Ref<Engine::Label> TextElement;
    /// Each with a label among its children.
    Engine::Ref<Engine::Button> Button1;
    Engine::Ref<Engine::Button> Button2;
    Engine::Ref<Engine::Button> Button3;

    /// The second and third buttons each need both a text and an action, or neither; a button without them keeps
    /// the visibility it was made with. An `ArgumentError` otherwise, and nothing changes.
    void Setup(const std::string& textHeadline, const std::string& textBody, const std::string& textButton1,
               Action funcButton1, const std::optional<std::string>& textButton2 = std::nullopt,
               Action funcButton2 = {}, const std::optional<std::string>& textButton3 = std::nullopt,
               Action funcButton3 = {});

    /// A button without an action does nothing.
    void OnClick1() { Run(funcButton1); }
    void OnClick2() { Run(funcButton2); }
    void OnClick3() { Run(funcButton3); }

private:
    void Start() override;
    static void Run(const Action& action);

    Action funcButton1;
    Action funcButton2;
    Action funcButton3;
    Engine::Connection clicked1;
    Engine::Connection clicked2;
    Engine::Connection clicked3;
};
